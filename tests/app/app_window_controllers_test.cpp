/*
 * Walks the shipped path map and checks that the controller class derived from each window's name
 * can be created from the component registry as a UIWindow.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/json/Json.h"
#include "support/SourceDir.h"
#include "ui/UIRoot.h"
#include "ui/window/UIWindow.h"

namespace {

// Templates of the path map named like windows that are cells of other windows.
const std::set<std::string> kCells{"UIPromotionPackItem", "UIPiggyBankButton"};

TEST(WindowControllersTest, EveryWindowOfThePathMapHasItsControllerInTheRegistry) {
    std::ifstream file(SourceDir() / "content/streaming/pathfileother.json");
    std::stringstream text;
    text << file.rdbuf();
    const engine::json::Json pathMap = engine::json::Parse(text.str());
    int windows = 0;
    for (const auto& [name, path] : pathMap.items()) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        const std::string last = name.substr(name.rfind('/') + 1);
        if (!path.get<std::string>().starts_with("UI/") || !last.starts_with("UI") || kCells.contains(last)) continue;
        ++windows;
        const std::string controller = UIRoot::ControllerClassOf(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<UIWindow>(engine::ComponentRegistry::Create(controller))) << controller;
    }
    // A map that is empty or filtered down to nothing would pass the loop without a single check;
    // this floor rules that out.
    EXPECT_GT(windows, 30);
}

}  // namespace
