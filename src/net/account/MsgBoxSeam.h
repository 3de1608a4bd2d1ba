#pragma once

#include <functional>
#include <string>
#include <vector>

// The common message box (Global.ShowMsgBox) as this layer asks for it: every request is recorded and,
// once the window framework has filled Show, handed to it. Main thread only.
class MsgBoxSeam {
public:
    using Callback = std::function<void()>;

    struct Request {
        std::string title;
        std::string content;
        std::string sureBtnTxt;
        Callback clickSure;
        bool showBtnClose = false;
        Callback clickClose;
        bool canBackClose = false;
    };

    static void ShowMsgBox(const std::string& title, const std::string& content,
                           const std::string& sureBtnTxt, Callback clickSure, bool showBtnClose,
                           Callback clickClose, bool canBackClose);

    // The window framework's message box; unset until it exists.
    static inline std::function<void(const Request&)> Show;

    static const std::vector<Request>& Requests() { return s_requests; }
    static void ClearRequests() { s_requests.clear(); }

private:
    static inline std::vector<Request> s_requests;
};
