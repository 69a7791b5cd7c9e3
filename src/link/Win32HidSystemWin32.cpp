/*
 * Implements the Windows side of HID access: it lists the present HID interfaces through SetupAPI,
 * opens one for report exchange, turns system error codes into text and watches for interfaces
 * that arrive or leave. ListInterfaces opens each interface with no access rights, only to read
 * its vendor, product and version. Open returns a ClassHandle, and each of its report calls
 * returns 0 or the GetLastError code. WatchInterfaces starts a NotificationWindow, and the arrival
 * and removal callbacks run on that window's own thread with the interface path passed through
 * Utf8.
 */
#include <windows.h>
// After windows.h:
#include <dbt.h>
#include <setupapi.h>
// MinGW's HID header declares the calls without C linkage.
extern "C" {
#include <hidsdi.h>
}

#include <condition_variable>
#include <mutex>
#include <thread>

#include "link/WideText.h"
#include "link/Win32HidSystem.h"

namespace win32hid {

namespace {

// Closes a file handle.
class FileHandle {
public:
    // Takes ownership of the handle and closes it on destruction unless it is
    // INVALID_HANDLE_VALUE, which is what a failed CreateFileW returns; copying is deleted so the
    // handle is never closed twice.
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (Valid()) {
            ::CloseHandle(handle_);
        }
    }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Both sharing flags let the open succeed while another program holds the device; an access of 0
// is enough for attribute queries.
HANDLE OpenPath(const std::wstring& path, DWORD access) {
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
}

std::wstring Wide(const std::string& utf8) {
    // The first call only measures the result in wide characters; for example, the 2-byte UTF-8
    // "é" gives 1. An empty input or a failed conversion gives 0, and the result is then an empty
    // string.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    return Utf8FromWide(wide);
}

class ClassHandle final : public Handle {
public:
    explicit ClassHandle(HANDLE handle) : file_(handle) {}

    unsigned long SetOutputReport(std::span<const std::uint8_t> report) override {
        // The call takes a writable buffer but only reads it.
        std::vector<std::uint8_t> copy(report.begin(), report.end());
        return ::HidD_SetOutputReport(file_.Get(), copy.data(), static_cast<ULONG>(copy.size()))
                   ? 0
                   : ::GetLastError();
    }
    // Fills the caller's span in place; its size is the buffer length passed to the call, so the
    // caller sizes it to the report.
    unsigned long GetInputReport(std::span<std::uint8_t> report) override {
        return ::HidD_GetInputReport(file_.Get(), report.data(), static_cast<ULONG>(report.size()))
                   ? 0
                   : ::GetLastError();
    }
    // Discards the input reports already buffered for this handle.
    unsigned long FlushQueue() override { return ::HidD_FlushQueue(file_.Get()) ? 0 : ::GetLastError(); }

private:
    FileHandle file_;
};

// A message-only window on a thread of its own, registered for HID interface notifications.
class NotificationWindow final : public InterfaceWatch {
public:
    // Starts the message thread, then blocks until Run has published window_ and set ready_. The
    // predicate also covers a notify that comes before the wait begins.
    NotificationWindow(HidNotify arrival, HidNotify removal)
        : arrival_(std::move(arrival)), removal_(std::move(removal)) {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        started_.wait(lock, [this] { return ready_; });
    }
    // WM_CLOSE makes Procedure destroy the window, WM_DESTROY posts the quit message, the loop in
    // Run ends and the registration is removed, after which join returns. When window_ is null,
    // Run has already returned, so join does not block.
    ~NotificationWindow() override {
        if (window_ != nullptr) {
            ::PostMessageW(window_, WM_CLOSE, 0, 0);
        }
        thread_.join();
    }
    bool Running() const { return window_ != nullptr; }

private:
    static constexpr const wchar_t* kClassName = L"DspTuneHidNotifications";

    void Run() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &NotificationWindow::Procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        ::RegisterClassExW(&windowClass);  // fails harmlessly when registered before
        // Passing this as the creation parameter lets Procedure store the object pointer at
        // WM_NCCREATE, before any device message can arrive.
        HWND window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        windowClass.hInstance, this);
        HDEVNOTIFY registration = nullptr;
        if (window != nullptr) {
            DEV_BROADCAST_DEVICEINTERFACE_W filter{};
            filter.dbcc_size = sizeof filter;
            filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            ::HidD_GetHidGuid(&filter.dbcc_classguid);
            registration = ::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
            if (registration == nullptr) {
                ::DestroyWindow(window);
                window = nullptr;
            }
        }
        {
            // Publishing under the mutex makes the constructor see the final window_, which is
            // null on any failure.
            std::lock_guard lock(mutex_);
            window_ = window;
            ready_ = true;
        }
        started_.notify_all();
        if (window == nullptr) {
            return;
        }
        MSG message;
        // GetMessageW returns 0 for WM_QUIT and -1 on error, and either value ends the loop.
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::DispatchMessageW(&message);
        }
        ::UnregisterDeviceNotification(registration);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        // Messages handled before WM_NCCREATE read a user-data value of 0, so self is null and
        // device changes are left to DefWindowProcW.
        auto* self = reinterpret_cast<NotificationWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_DEVICECHANGE && self != nullptr &&
            (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            if (header != nullptr && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
                const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
                const std::string path = Utf8(device->dbcc_name);
                (wParam == DBT_DEVICEARRIVAL ? self->arrival_ : self->removal_)(path);
            }
            // Every arrival or removal is answered with TRUE, whatever its device type; only
            // interface broadcasts reach the callbacks.
            return TRUE;
        }
        if (message == WM_CLOSE) {
            ::DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) {
            ::PostQuitMessage(0);
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HidNotify arrival_;
    HidNotify removal_;
    std::mutex mutex_;
    std::condition_variable started_;
    bool ready_ = false;
    HWND window_ = nullptr;
    std::thread thread_;
};

}  // namespace

std::vector<Interface> ListInterfaces() {
    std::vector<Interface> found;
    GUID hidGuid;
    ::HidD_GetHidGuid(&hidGuid);
    const HDEVINFO set =
        ::SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        return found;
    }
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    // Indices rise from 0 until the enumeration call fails, which happens once the set runs out of
    // interfaces.
    for (DWORD index = 0; ::SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &data); ++index) {
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
            continue;
        }
        std::vector<std::uint8_t> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // cbSize must hold the size of the fixed structure, not the size of the larger buffer
        // behind it.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(set, &data, detail, size, nullptr, nullptr)) {
            continue;
        }
        Interface entry;
        entry.path = Utf8(detail->DevicePath);
        // No access rights are needed for the attributes, so even a unit another program holds
        // tells who it is.
        const FileHandle file(OpenPath(detail->DevicePath, 0));
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        // A failed open or a failed attribute read leaves the identity at its default and records
        // the code, and the entry is still added, so interfaces that another program holds are
        // still listed.
        if (!file.Valid()) {
            entry.error = ::GetLastError();
        } else if (::HidD_GetAttributes(file.Get(), &attributes)) {
            entry.identity = {attributes.VendorID, attributes.ProductID, attributes.VersionNumber};
        } else {
            entry.error = ::GetLastError();
        }
        found.push_back(std::move(entry));
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return found;
}

std::unique_ptr<Handle> Open(const std::string& path, unsigned long& error) {
    const HANDLE file = OpenPath(Wide(path), GENERIC_READ | GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return nullptr;
    }
    error = 0;
    return std::make_unique<ClassHandle>(file);
}

// For example, error 5 gives "Access is denied.\r\n", which the trimming turns into "Access is
// denied (error 5)". With no system text the result reads "system error (error N)".
std::string ErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = length > 0 ? Utf8(text) : std::string();
    ::LocalFree(text);
    // Trailing CR, LF and period characters are removed in any order until another character is
    // reached.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) {
        words.pop_back();
    }
    return (words.empty() ? "system error" : words) + " (error " + std::to_string(error) + ")";
}

// Returns null when creating the window or registering for notifications failed; the destroyed
// object then joins a thread that has already returned.
std::unique_ptr<InterfaceWatch> WatchInterfaces(HidNotify arrival, HidNotify removal) {
    auto window = std::make_unique<NotificationWindow>(std::move(arrival), std::move(removal));
    if (!window->Running()) {
        return nullptr;
    }
    return window;
}

}  // namespace win32hid
