// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows reads from the built programs themselves: the version block (the project's
// version, Czech description), the icon, and a manifest asking for per-monitor DPI awareness
// and the current common controls.
#include "zorvat_version.h"

#include <windows.h>
// After windows.h, whose types they use.
#include <shellapi.h>
#include <winver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One built executable: its path and the file name and description its version block must carry.
struct Program {
    const wchar_t* path;
    const wchar_t* file;
    const wchar_t* description;
};

const Program kPrograms[] = {
    {ZORVAT_D_EXE, L"zorvat-d.exe", L"Zorvat – časomíra pro požární sport (rozdílová verze)"},
    {ZORVAT_Q_EXE, L"zorvat-q.exe",
     L"Zorvat – časomíra pro požární sport (verze se čtyřmi mezičasy)"},
};

// Each char becomes one wchar_t, which is enough for the version text, as that must also equal the
// dotted number checked below.
std::wstring widen(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// A string of the version block's Czech, Unicode table; empty when missing.
std::wstring versionString(const std::vector<char>& block, const wchar_t* key) {
    void* value = nullptr;
    UINT length = 0;
    // The key is looked up under the sub-block for language 0405 (Czech) and code page 04B0
    // (UTF-16).
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040504B0\\") + key;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    // For string values, length counts wide characters including the terminating null, which is
    // dropped here.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

std::string manifest(const wchar_t* path) {
    // Loading as a data file maps the resources without running the program's code.
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return {};
    std::string text;
    // Type 24 is RT_MANIFEST, and ID 1 is the manifest Windows reads when starting an executable.
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        // The bytes are copied before FreeLibrary, because the locked pointer points into the
        // mapped image.
        text.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

TEST(ExecutableIdentity, VersionIconAndManifestOfEachProgram) {
    const std::wstring version = widen(ZORVAT_VERSION);
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(std::string(p.file, p.file + wcslen(p.file)));
        DWORD ignored = 0;
        // A size of 0 means the file has no version block, which leaves the vector empty for the
        // assertion below.
        std::vector<char> block(GetFileVersionInfoSizeW(p.path, &ignored));
        ASSERT_FALSE(block.empty()) << "no version block";
        ASSERT_TRUE(GetFileVersionInfoW(p.path, 0, static_cast<DWORD>(block.size()), block.data()));

        EXPECT_EQ(versionString(block, L"ProductVersion"), version);
        EXPECT_EQ(versionString(block, L"FileVersion"), version);
        EXPECT_EQ(versionString(block, L"ProductName"), L"Zorvat");
        EXPECT_EQ(versionString(block, L"OriginalFilename"), p.file);
        EXPECT_EQ(versionString(block, L"FileDescription"), p.description);
        EXPECT_NE(versionString(block, L"LegalCopyright").find(L"GPL-3.0-or-later"),
                  std::wstring::npos);

        // The numeric version, as Explorer's details show it: major.minor.patch.0.
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        // High and low words of the MS part give major and minor, and the high word of the LS part
        // gives patch; 1.4.2 is stored as 0x00010004 and 0x00020000.
        const std::wstring numeric = std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
                                     std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
                                     std::to_wstring(HIWORD(fixed->dwProductVersionLS));
        EXPECT_EQ(numeric, version);
        EXPECT_EQ(LOWORD(fixed->dwProductVersionLS), 0);

        // With index -1 and no output arrays, ExtractIconExW returns how many icons the file
        // holds.
        EXPECT_GT(ExtractIconExW(p.path, -1, nullptr, nullptr, 0), 0u) << "no icon";

        const std::string text = manifest(p.path);
        EXPECT_NE(text.find("PerMonitorV2"), std::string::npos) << text;
        EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos) << text;
        // asInvoker is the requested execution level, so the program runs without asking for
        // elevation.
        EXPECT_NE(text.find("asInvoker"), std::string::npos) << text;
    }
}

} // namespace
