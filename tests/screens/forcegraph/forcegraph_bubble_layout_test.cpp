/*
 * Checks the bubble layout against plainlayout, a second computation of the same law, by exact
 * comparison of positions. Each parameterised case lists markers; the fixture builds them, runs
 * the layout, collects what its callback reports and compares that with the plain result, after
 * which a case may add checks of its own. Marks take part as fixed obstacles and are not reported,
 * only bubbles are. The remaining tests cover repeated node ids, runs that end in an error and the
 * marker base class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../../bench/BubbleLayoutFixture.h"
#include "screens/forcegraph/BubbleFDG.h"
#include "screens/forcegraph/UIFDGNode.h"
#include "support/EngineFixture.h"

namespace {

using Type = UIFDGNode::UIFDGNodeType;

struct MarkerSetup {
    Type type;
    float x;
    float y;
    // With this default on both sides, two bubbles have a mean size of 100, which the distances in
    // the cases are chosen around.
    float size = 100;
};

struct Report {
    Type type;
    int id;
    float x;
    float y;
    // Compares the floats exactly, so any deviation from the plain result fails, and a coordinate
    // that is not a number would never match.
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this by its name and the argument's type and uses it to print mismatching
// reports.
void PrintTo(const Report& r, std::ostream* os) {
    *os << "{type " << static_cast<int>(r.type) << ", id " << r.id << ", " << r.x << ", " << r.y << "}";
}

MarkerSetup Bubble(float x, float y, float size = 100) {
    return {Type::Bubble, x, y, size};
}
MarkerSetup Mark(float x, float y, float size = 100) {
    return {Type::NotOwnedMark, x, y, size};
}
MarkerSetup AdsMark(float x, float y) {
    return {Type::AdsMark, x, y};
}

struct LayoutCase {
    // Also becomes the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    std::string name;
    std::vector<MarkerSetup> markers;
    // 0: not checked.
    int steps = 0;
    // The bubbles are reported where they started.
    bool stay = false;
    // Runs on the layout's reports, in addition to the comparison with the plain result; empty
    // when a case has no more to check.
    std::function<void(const std::vector<Report>&)> check = nullptr;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class BubbleLayoutTest : public EngineFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // Markers get the node ids 1, 2, … in list order unless `ids` says otherwise.
    void MakeMarkers(const std::vector<MarkerSetup>& setups, std::vector<int> ids = {}) {
        for (std::size_t i = 0; i < setups.size(); ++i) {
            auto object = engine::SceneObject::Create("Marker");
            // When ids are given there must be one for each setup, as they are read by the same
            // index.
            const int id = ids.empty() ? static_cast<int>(i) + 1 : ids[i];
            markers.push_back(std::make_unique<SizedMarker>(object, id, setups[i].type, setups[i].size));
            // The z of 7 takes no part in the comparison, since the reports carry only x and y.
            markers.back()->SetPosition({setups[i].x, setups[i].y, 7}, SceneObjectWrapper::Self);
        }
    }

    std::vector<Report> Run(BubbleFDG& layout) {
        std::vector<const UIFDGNode*> list;
        // The layout gets plain pointers; the fixture's markers own the objects and outlive the
        // run.
        for (const auto& marker : markers) list.push_back(marker.get());
        std::vector<Report> reports;
        // The callback writes into a local vector, so this relies on every report being made
        // before the call returns. It does not move the markers, which lets a test run the same
        // ones again.
        layout.StartSimulatePos(list,
                                [&reports](Type type, int id, const forcegraph::AbstractVector& position) {
                                    reports.push_back({type, id, position.x, position.y});
                                });
        return reports;
    }

    std::vector<std::unique_ptr<SizedMarker>> markers;
};

TEST_P(BubbleLayoutTest, ReportsEachBubbleOnceWhereThePlainLawPutsIt) {
    const LayoutCase& layoutCase = GetParam();
    MakeMarkers(layoutCase.markers);
    BubbleFDG layout;
    const std::vector<Report> reports = Run(layout);

    std::vector<plainlayout::Marker> plain;
    // Anything that is not a bubble counts as pinned in the plain computation: it pushes but does
    // not move.
    for (const MarkerSetup& setup : layoutCase.markers)
        plain.push_back({setup.x, setup.y, setup.size, setup.type != Type::Bubble});
    const plainlayout::Result expected = plainlayout::Run(plain);
    std::vector<Report> expectedReports;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const MarkerSetup& setup = layoutCase.markers[i];
        // Marks are skipped but still use up an id: for a bubble, two marks and a bubble, the
        // expected ids are 1 and 4.
        if (setup.type != Type::Bubble) continue;
        expectedReports.push_back({setup.type, static_cast<int>(i) + 1, expected.x[i], expected.y[i]});
        // Checks the plain result against the start; the layout's own positions are then held to
        // it by the comparison below.
        if (layoutCase.stay) {
            EXPECT_EQ(expected.x[i], setup.x);
            EXPECT_EQ(expected.y[i], setup.y);
        }
    }
    EXPECT_EQ(reports, expectedReports);
    // Counts the plain computation's steps, the callback being the only thing the layout gives
    // back here.
    if (layoutCase.steps) {
        EXPECT_EQ(expected.steps, layoutCase.steps);
    }
    if (layoutCase.check) layoutCase.check(reports);
    // A run starts afresh: the same markers give the same bits.
    EXPECT_EQ(Run(layout), reports);
}

// Signed distance in x from the first report to the second, positive while the second is on the
// right; at throws when there are fewer than two.
float Gap(const std::vector<Report>& reports) {
    return reports.at(1).x - reports.at(0).x;
}

// Two markers repel unless their distance plus 0.1 exceeds the mean of their sizes. For sizes of
// 100, a distance of 100 gives 100.1 and nothing acts, while 99 gives 99.1 and they part. A bubble
// of 100 and a mark of 60 have a mean of 80, so 30 apart they overlap and the bubble alone gives
// way. Two bubbles at one point have no direction to part in and stay. Sizes of a million keep
// every pair overlapping, so that case runs into the limit of fifty steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, BubbleLayoutTest,
    ::testing::Values(
        LayoutCase{.name = "OneBubbleAloneSettlesInStepOne",
                   .markers = {Bubble(300, 400)},
                   .steps = 1,
                   .stay = true},
        LayoutCase{.name = "CentresAHundredApartNeverInteract",
                   .markers = {Bubble(0, 0), Bubble(100, 0)},
                   .steps = 1,
                   .stay = true},
        LayoutCase{.name = "CentresNinetyNineApartRepel",
                   .markers = {Bubble(0, 0), Bubble(99, 0)},
                   .check = [](const std::vector<Report>& r) { EXPECT_GT(Gap(r), 99.0f); }},
        // 99.9 + 0.1 rounds to exactly 100 in single precision: the boundary itself still repels.
        LayoutCase{.name = "CentresWhoseDistancePlusATenthIsTheMeanSizeRepel",
                   .markers = {Bubble(0, 0), Bubble(99.9f, 0)},
                   .check = [](const std::vector<Report>& r) { EXPECT_GT(Gap(r), 99.9f); }},
        LayoutCase{.name = "TenApartSeparateSymmetricallyUntilTheyNoLongerOverlap",
                   .markers = {Bubble(-5, 0), Bubble(5, 0)},
                   .check =
                       [](const std::vector<Report>& r) {
                           // Equal bubbles placed evenly around 0 must move by exactly opposite
                           // amounts.
                           EXPECT_EQ(r[0].x, -r[1].x);
                           EXPECT_GT(Gap(r) + 0.1f, 100.0f);
                           // Once apart no force acts, and damping stops them within a few steps.
                           EXPECT_LT(Gap(r), 110.0f);
                           // The push acts along the line between the centres, so nothing may leak
                           // into y.
                           EXPECT_EQ(r[0].y, 0.0f);
                       }},
        LayoutCase{.name = "ABubbleOverlappingAPinnedMarkMovesAwayAlone",
                   .markers = {Bubble(0, 0), Mark(30, 0, 60)},
                   .check = [](const std::vector<Report>& r) { EXPECT_LT(r.at(0).x, 0.0f); }},
        LayoutCase{.name = "TwoBubblesAtOnePositionStay",
                   .markers = {Bubble(50, 50), Bubble(50, 50)},
                   .steps = 1,
                   .stay = true},
        LayoutCase{.name = "MarkersOverlappingNothingAreReportedInStepOne",
                   .markers = {Bubble(0, 0), Mark(500, 0), AdsMark(0, 500), Bubble(500, 500)},
                   .steps = 1,
                   .stay = true},
        LayoutCase{.name = "StillMovingAfterFortyNineStepsReportsAfterAForcedFiftieth",
                   .markers = {Bubble(-5, 0, 1e6f), Bubble(5, 0, 1e6f), Mark(0, 40, 1e6f)},
                   .steps = 50},
        LayoutCase{.name = "AClusterOfBubblesAroundMarks",
                   .markers = {Bubble(0, 0), Bubble(20, 10), Mark(10, 40, 60), Bubble(-30, 5, 120),
                               AdsMark(60, -20), Bubble(40, -40, 80)}},
        // Half a sum with no number is never below a distance: the far bubble is pushed too.
        LayoutCase{.name = "AMarkerWithoutASizeRepelsAtAnyDistance",
                   .markers = {Bubble(0, 0, std::nanf("")), Bubble(20, 0), Bubble(900, 0)},
                   .check = [](const std::vector<Report>& r) { EXPECT_GT(r.at(2).x, 900.0f); }},
        LayoutCase{.name = "AnEmptyListReportsNothing", .markers = {}, .steps = 1}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Borrows MakeMarkers and Run for plain tests. These have no parameter, so GetParam must not be
// called in them.
class BubbleFDGTest : public BubbleLayoutTest {};

TEST_F(BubbleFDGTest, ASecondMarkerOfOneNodeIdIsNeitherSimulatedNorReported) {
    // The second bubble is 10 away from the first and would push it if it took part; the first one
    // staying at exactly 0, 0 shows that it does not.
    MakeMarkers({Bubble(0, 0), Bubble(10, 0), Mark(500, 0)}, {4, 4, 5});
    BubbleFDG layout;
    EXPECT_EQ(Run(layout), (std::vector<Report>{{Type::Bubble, 4, 0, 0}}));
}

TEST_F(BubbleFDGTest, AnErrorEndsTheRunAndTheNextRunWorks) {
    MakeMarkers({Bubble(0, 0), Bubble(500, 0)});
    BubbleFDG layout;
    int calls = 0;
    const std::vector<const UIFDGNode*> list = {markers[0].get(), markers[1].get()};
    // The exception does not leave StartSimulatePos, as nothing here catches it. It ends the
    // reporting too: two bubbles are due, but the callback runs once.
    layout.StartSimulatePos(list, [&calls](Type, int, const forcegraph::AbstractVector&) {
        ++calls;
        throw std::runtime_error("tween failed");
    });
    EXPECT_EQ(calls, 1);

    // The null entry makes the whole run report nothing, not even the valid marker ahead of it, so
    // the count stays at one.
    layout.StartSimulatePos({markers[0].get(), nullptr},
                            [&calls](Type, int, const forcegraph::AbstractVector&) { ++calls; });
    EXPECT_EQ(calls, 1);
    // The same layout object then reports both bubbles, so neither failed run left anything behind
    // in it.
    EXPECT_EQ(Run(layout).size(), 2u);
}

TEST_F(BubbleFDGTest, TheMarkerBaseHasSizeOneAndKeepsItsIdAndKind) {
    const UIFDGNode marker(engine::SceneObject::Create("Mark"), 12, Type::AdsMark);
    // A plain node has a size of 1; the tests above give their markers other sizes through
    // SizedMarker.
    EXPECT_EQ(marker.Size(), 1.0f);
    EXPECT_EQ(marker.GetId(), 12);
    EXPECT_EQ(marker.GetNodeType(), Type::AdsMark);
    // Pins the enumerator's number, so that reordering the enum does not go unnoticed.
    EXPECT_EQ(static_cast<int>(Type::NotOwnedMark), 1);
    EXPECT_EQ(marker.WrapperTypeName(), "UIFDGNode");
}

}  // namespace
