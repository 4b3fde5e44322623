// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32_companion.h"

#include "message_numbers.h"

#include <windows.h>

namespace zorvat {

namespace {

constexpr wchar_t kCompanionClass[] = L"TfrmKQ";
constexpr wchar_t kOwnClass[] = L"TfrmCas";
constexpr UINT kTimeoutMs = 2000;

bool isCompanionMessage(UINT msg) {
    return msg == CompanionMessage::Settings || msg == CompanionMessage::ActualText ||
           msg == CompanionMessage::Version;
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (isCompanionMessage(msg)) {
        auto* self = reinterpret_cast<Win32Companion*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self)
            self->received(static_cast<int>(msg), static_cast<std::int32_t>(wParam),
                           static_cast<std::int32_t>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Runs on our thread, from its message loop, once the companion has handled a posted message;
// ours is our own window, which may be gone by then.
VOID CALLBACK postHandled(HWND companion, UINT, ULONG_PTR ours, LRESULT) {
    const HWND window = reinterpret_cast<HWND>(ours);
    if (!IsWindow(window))
        return;
    auto* self = reinterpret_cast<Win32Companion*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self)
        self->postAnswered(companion);
}

} // namespace

Win32Companion::Win32Companion() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kOwnClass;
    RegisterClassExW(&wc);
    // A real top-level window, not HWND_MESSAGE: the companion finds us with FindWindow.
    window_ = CreateWindowExW(0, kOwnClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                              instance, this);
}

Win32Companion::~Win32Companion() {
    if (window_)
        DestroyWindow(static_cast<HWND>(window_));
    UnregisterClassW(kOwnClass, GetModuleHandleW(nullptr));
}

bool Win32Companion::windowExists() {
    return FindWindowW(kCompanionClass, nullptr) != nullptr;
}

void Win32Companion::send(int msg, std::int32_t wParam, std::int32_t lParam) {
    HWND companion = FindWindowW(kCompanionClass, nullptr);
    if (!companion)
        return;
    // A companion that did not answer and has since died never calls back: a new window
    // starts afresh.
    if (companion != companion_) {
        watch_.forget();
        companion_ = companion;
    }
    const auto m = static_cast<UINT>(msg);
    const auto w = static_cast<WPARAM>(wParam);
    const auto l = static_cast<LPARAM>(lParam);
    switch (watch_.next()) {
    case AnswerWatch::Way::Drop:
        return;
    case AnswerWatch::Way::Post:
        // Sent messages are handled in the order they were sent, the posted ones too.
        if (SendMessageCallbackW(companion, m, w, l, postHandled,
                                 reinterpret_cast<ULONG_PTR>(window_)))
            watch_.posted();
        return;
    case AnswerWatch::Way::Wait: {
        DWORD_PTR result = 0;
        // Not SMTO_BLOCK: while we wait, requests the companion sends us are still handled, so
        // the two programs cannot deadlock; ABORTIFHUNG and the timeout keep a hung companion
        // from freezing our screen.
        watch_.waited(SendMessageTimeoutW(companion, m, w, l, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                          kTimeoutMs, &result) != 0);
        return;
    }
    }
}

void Win32Companion::postAnswered(void* companion) {
    if (companion == companion_)
        watch_.postEnded(true);
}

} // namespace zorvat
