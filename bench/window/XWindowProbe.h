#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>

namespace karvel::bench {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// One managed top-level window of a process as the X server shows it now.
struct ClientWindow {
    xcb_window_t id = 0;
    std::string name;
    std::string className;  // the class part of WM_CLASS
    bool transient = false;
    bool viewable = false;
    ScreenRect rect;  // root coordinates
};

// A read-only look at an X display through its window manager's client list: which windows a
// process has mapped, and what some rows of one of them show right now. Asks little of the server
// per call, so that polling it does not slow down the program it watches.
class XWindowProbe {
public:
    XWindowProbe() = default;
    ~XWindowProbe();
    XWindowProbe(const XWindowProbe&) = delete;
    XWindowProbe& operator=(const XWindowProbe&) = delete;

    // False when the display does not answer.
    bool Connect(const std::string& display);
    // True once a window manager that keeps _NET_CLIENT_LIST runs on the display.
    bool HasClientList();

    // The managed windows whose _NET_WM_PID is pid, in the manager's order.
    std::vector<ClientWindow> WindowsOf(pid_t pid);
    // Pixels 0xRRGGBB of `rows` evenly spaced rows of the window, every `step`th pixel of each row,
    // row after row; empty when the window is not viewable or went away.
    std::vector<std::uint32_t> SampleRows(const ClientWindow& window, int rows, int step);
    // Asks the window manager to close the window, as its close button would.
    void Close(const ClientWindow& window);
    // The whole window as 0xRRGGBB pixels, row after row (for pictures of what the probe saw).
    std::vector<std::uint32_t> WholeWindow(const ClientWindow& window);

private:
    xcb_atom_t Atom(const char* name);
    bool ReadWindow(xcb_window_t id, pid_t pid, ClientWindow& out);
    static bool AppendRow(xcb_get_image_reply_t* image, int width, int step, std::vector<std::uint32_t>& out);
    bool GetRow(xcb_window_t id, int y, int width, std::vector<std::uint32_t>& out, int step);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t clientList_ = 0, wmPid_ = 0, wmName_ = 0, utf8_ = 0, closeWindow_ = 0;
};

}  // namespace karvel::bench
