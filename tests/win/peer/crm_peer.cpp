// A stand-in for the CRM programs on the other side of a DDE conversation: one small window whose
// DDE server answers "Goldmine|Data", "ACTWIN3|DATABASE" and "MAXWIN|CurrentRecord", and appends
// every conversation it accepts and every request and poke it gets to a log file, one line each,
// in order: "connect Goldmine|Data", "request [Open(Contact1)]", "poke City=Marshby".
//
// crm_peer.exe --log FILE [--title TEXT] [--handle H] [--account A] [--name N]
//              [--refuse ITEM] [--stall ITEM]
//   --handle   the reply to "[Open(Contact1)]" (default "1")
//   --account  the reply to "Contact1->AccountNo"
//   --name     the reply to "Name"
//   --refuse   the item answered with a refusal
//   --stall    the item never answered (the client's wait runs out)
// Other requests are answered with an empty text. The window is created once the names are
// registered, so a caller that sees it may connect.
#include <windows.h>
#include <ddeml.h>
#include <shellapi.h>

#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::wstring log;
    std::wstring title = L"CRM peer";
    std::string handle = "1";
    std::string account;
    std::string name;
    std::string refuse;
    std::string stall;
};

struct Service {
    const wchar_t* application;
    const wchar_t* topic;
    HSZ applicationName = nullptr;
    HSZ topicName = nullptr;
};

Options options;
DWORD instance = 0;
std::vector<Service> services = {
    {L"Goldmine", L"Data"}, {L"ACTWIN3", L"DATABASE"}, {L"MAXWIN", L"CurrentRecord"}};

std::string Narrow(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

std::string NameOf(HSZ handle) {
    wchar_t buffer[512] = {};
    DdeQueryStringW(instance, handle, buffer, 512, CP_WINUNICODE);
    return Narrow(buffer);
}

// The file is opened for each line, so that a reader sees every line as soon as it is written.
void Record(const std::string& line) {
    std::ofstream(options.log.c_str(), std::ios::binary | std::ios::app) << line << "\n";
}

std::string TextOf(HDDEDATA data) {
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string bytes(size, '\0');
    if (size > 0) DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    return bytes.substr(0, bytes.find('\0'));
}

HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                           ULONG_PTR) {
    switch (type) {
    case XTYP_CONNECT:  // hsz1: topic, hsz2: application
        for (const Service& s : services) {
            if (DdeCmpStringHandles(hsz2, s.applicationName) == 0 && DdeCmpStringHandles(hsz1, s.topicName) == 0) {
                Record("connect " + Narrow(s.application) + "|" + Narrow(s.topic));
                return reinterpret_cast<HDDEDATA>(TRUE);
            }
        }
        return nullptr;
    case XTYP_REQUEST: {
        const std::string item = NameOf(hsz2);
        Record("request " + item);
        if (item == options.stall) return CBR_BLOCK;
        if (item == options.refuse || format != CF_TEXT) return nullptr;
        std::string reply;
        if (item == "[Open(Contact1)]") reply = options.handle;
        if (item == "Contact1->AccountNo") reply = options.account;
        if (item == "Name") reply = options.name;
        return DdeCreateDataHandle(instance, reinterpret_cast<LPBYTE>(reply.data()),
                                   static_cast<DWORD>(reply.size() + 1), 0, hsz2, CF_TEXT, 0);
    }
    case XTYP_POKE: {
        const std::string item = NameOf(hsz2);
        Record("poke " + item + "=" + TextOf(data));
        if (item == options.stall) return CBR_BLOCK;
        if (item == options.refuse) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    default:
        return nullptr;
    }
}

void ReadOptions() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; args && i + 1 < count; i += 2) {
        const std::wstring key = args[i];
        const std::wstring value = args[i + 1];
        if (key == L"--log") options.log = value;
        if (key == L"--title") options.title = value;
        if (key == L"--handle") options.handle = Narrow(value);
        if (key == L"--account") options.account = Narrow(value);
        if (key == L"--name") options.name = Narrow(value);
        if (key == L"--refuse") options.refuse = Narrow(value);
        if (key == L"--stall") options.stall = Narrow(value);
    }
    LocalFree(args);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE module, HINSTANCE, PWSTR, int) {
    ReadOptions();
    if (options.log.empty()) return 2;
    if (DdeInitializeW(&instance, Callback, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0) != DMLERR_NO_ERROR) {
        return 3;
    }
    for (Service& s : services) {
        s.applicationName = DdeCreateStringHandleW(instance, s.application, CP_WINUNICODE);
        s.topicName = DdeCreateStringHandleW(instance, s.topic, CP_WINUNICODE);
        if (!DdeNameService(instance, s.applicationName, nullptr, DNS_REGISTER)) return 4;
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = L"KestroCrmPeer";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, options.title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100,
                                  400, 300, nullptr, nullptr, module, nullptr);
    if (!window) return 5;
    ShowWindow(window, SW_SHOW);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    for (Service& s : services) DdeNameService(instance, s.applicationName, nullptr, DNS_UNREGISTER);
    DdeUninitialize(instance);
    return 0;
}
