/*
 * Records a message box request first and shows it second, so requests made before Show is set are
 * still kept.
 */
#include "net/account/MsgBoxSeam.h"

#include <utility>

void MsgBoxSeam::ShowMsgBox(const std::string& title, const std::string& content,
                            const std::string& sureBtnTxt, Callback clickSure, bool showBtnClose,
                            Callback clickClose, bool canBackClose) {
    s_requests.push_back({title, content, sureBtnTxt, std::move(clickSure), showBtnClose,
                          std::move(clickClose), canBackClose});
    // Show receives a reference into s_requests, valid only until the next request or
    // ClearRequests; copy what must live longer.
    if (Show) Show(s_requests.back());
}
