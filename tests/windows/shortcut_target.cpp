// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a shortcut (.lnk) through the shell's own interface and prints, in UTF-8, its target,
// working folder and description, one "key=value" a line; exit code 1 when it cannot be read.
// Usage: shortcut_target LNK
#include <windows.h>
// After windows.h, whose types they use.
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

void print(const char* key, const wchar_t* value) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, value, -1, text.data(), size, nullptr, nullptr);
    std::printf("%s=%s\n", key, text.c_str());
}

bool describe(const wchar_t* path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    bool read = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    read = read && SUCCEEDED(file->Load(path, STGM_READ));
    wchar_t text[MAX_PATH * 2] = {};
    if (read && SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH)))
        print("target", text);
    text[0] = 0;
    if (read && SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2)))
        print("folder", text);
    text[0] = 0;
    if (read && SUCCEEDED(link->GetDescription(text, MAX_PATH * 2)))
        print("description", text);
    if (file)
        file->Release();
    link->Release();
    return read;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut_target LNK\n");
        return 2;
    }
    CoInitialize(nullptr);
    const bool read = describe(argv[1]);
    CoUninitialize();
    return read ? 0 : 1;
}
