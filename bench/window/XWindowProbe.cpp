/*
 * Answers questions about a process's windows by talking to the X server directly through xcb.
 * Connect must succeed first, since it sets the connection, the root window and the atoms that the
 * other methods use. WindowsOf then turns the window manager's client list into ClientWindow
 * records, which the caller hands back to SampleRows, WholeWindow or Close. A record is a
 * snapshot: the window can move, change or vanish afterwards, and a picture request that fails for
 * this reason ends in an empty result.
 */
#include "XWindowProbe.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace karvel::bench {

namespace {

// xcb hands out replies allocated with malloc, which the receiver must release with free; a null
// reply is harmless here.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

}  // namespace

XWindowProbe::~XWindowProbe() {
    if (connection_) xcb_disconnect(connection_);
}

bool XWindowProbe::Connect(const std::string& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    // xcb_connect returns an object even when it fails, and that object has to be released as
    // well. Resetting the pointer keeps the destructor from releasing it a second time.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // A display name can pick a screen: ":1.1" gives screenNumber 1 and moves the iterator on
    // once.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
    // The atoms are looked up once per connection, which saves each later poll these round trips.
    clientList_ = Atom("_NET_CLIENT_LIST");
    wmPid_ = Atom("_NET_WM_PID");
    wmName_ = Atom("_NET_WM_NAME");
    utf8_ = Atom("UTF8_STRING");
    closeWindow_ = Atom("_NET_CLOSE_WINDOW");
    return true;
}

xcb_atom_t XWindowProbe::Atom(const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// An absent property comes back with type None, so the type tells whether a manager keeps the
// list. A list that is still empty counts as true.
bool XWindowProbe::HasClientList() {
    auto reply = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, 1024), nullptr));
    return reply && reply->type == XCB_ATOM_WINDOW;
}

std::vector<ClientWindow> XWindowProbe::WindowsOf(pid_t pid) {
    std::vector<ClientWindow> found;
    // The length is counted in 32-bit units, so at most the first 1024 windows are looked at.
    auto list = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, 1024), nullptr));
    if (!list || list->type != XCB_ATOM_WINDOW) return found;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / static_cast<int>(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i) {
        ClientWindow window;
        if (ReadWindow(ids[i], pid, window)) found.push_back(window);
    }
    return found;
}

bool XWindowProbe::ReadWindow(xcb_window_t id, pid_t pid, ClientWindow& out) {
    // Every question is sent before the first answer is read: one round trip per window.
    const auto pidCookie = xcb_get_property(connection_, 0, id, wmPid_, XCB_ATOM_CARDINAL, 0, 1);
    const auto nameCookie = xcb_get_property(connection_, 0, id, wmName_, utf8_, 0, 256);
    const auto classCookie = xcb_get_property(connection_, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    const auto transientCookie = xcb_get_property(connection_, 0, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    const auto attributesCookie = xcb_get_window_attributes(connection_, id);
    const auto geometryCookie = xcb_get_geometry(connection_, id);
    const auto placeCookie = xcb_translate_coordinates(connection_, id, root_, 0, 0);

    // All replies are collected before the first check, because an early return would leave
    // answers waiting in the connection. A window that vanished since the list was read gives null
    // replies and is rejected below.
    auto pidReply = Own(xcb_get_property_reply(connection_, pidCookie, nullptr));
    auto nameReply = Own(xcb_get_property_reply(connection_, nameCookie, nullptr));
    auto classReply = Own(xcb_get_property_reply(connection_, classCookie, nullptr));
    auto transientReply = Own(xcb_get_property_reply(connection_, transientCookie, nullptr));
    auto attributes = Own(xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr));
    auto geometry = Own(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    auto place = Own(xcb_translate_coordinates_reply(connection_, placeCookie, nullptr));
    // One 32-bit value is 4 bytes; a window that does not state its process has a length of 0.
    if (!pidReply || xcb_get_property_value_length(pidReply.get()) != 4) return false;
    if (*static_cast<const std::uint32_t*>(xcb_get_property_value(pidReply.get())) != static_cast<std::uint32_t>(pid))
        return false;
    if (!attributes || !geometry || !place) return false;
    out.id = id;
    if (nameReply)
        out.name.assign(static_cast<const char*>(xcb_get_property_value(nameReply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(nameReply.get())));
    if (classReply) {
        // Instance name, NUL, class name, NUL.
        const std::string both(static_cast<const char*>(xcb_get_property_value(classReply.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(classReply.get())));
        const std::size_t split = both.find('\0');
        // For "karvel", NUL, "Karvel", NUL the split is at 6 and the next NUL at 13, so 13 - 6 - 1
        // = 6 characters are taken. If the last NUL is missing, the rest of the text is used.
        if (split != std::string::npos) out.className = both.substr(split + 1, both.find('\0', split + 1) - split - 1);
    }
    out.transient = transientReply && xcb_get_property_value_length(transientReply.get()) == 4;
    out.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // A window manager may put the window inside a frame, and the geometry's own x and y would
    // then be relative to that frame. Translating the point 0, 0 gives the place on the root
    // window.
    out.rect = {place->dst_x, place->dst_y, geometry->width, geometry->height};
    return true;
}

// Appends one pixel per step: a width of 10 with step 4 takes x = 0, 4 and 8. The top byte carries
// no colour and is masked off, so that equal colours compare equal.
bool XWindowProbe::AppendRow(xcb_get_image_reply_t* image, int width, int step, std::vector<std::uint32_t>& out) {
    // A 24-bit display keeps a pixel in 32 bits; anything else is not a display this bench starts.
    if (!image || xcb_get_image_data_length(image) < width * 4) return false;
    const std::uint8_t* data = xcb_get_image_data(image);
    for (int x = 0; x < width; x += step) {
        std::uint32_t pixel;
        std::memcpy(&pixel, data + 4 * x, 4);
        out.push_back(pixel & 0xFFFFFFu);
    }
    return true;
}

bool XWindowProbe::GetRow(xcb_window_t id, int y, int width, std::vector<std::uint32_t>& out, int step) {
    auto image =
        Own(xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0,
                                              static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width), 1, ~0u),
                                nullptr));
    return AppendRow(image.get(), width, step, out);
}

std::vector<std::uint32_t> XWindowProbe::SampleRows(const ClientWindow& window, int rows, int step) {
    std::vector<std::uint32_t> pixels;
    if (!window.viewable || window.rect.width <= 0) return pixels;
    // All rows asked for at once: one round trip per sample.
    std::vector<xcb_get_image_cookie_t> cookies;
    for (int r = 1; r <= rows; ++r) {
        cookies.push_back(xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0,
                                        static_cast<std::int16_t>(window.rect.height * r / (rows + 1)),
                                        static_cast<std::uint16_t>(window.rect.width), 1, ~0u));
    }
    bool complete = true;
    // The loop goes on after a failed row so that each outstanding reply is still fetched and
    // freed. The sample is then dropped as a whole, as a shorter one could not be compared with
    // others pixel by pixel.
    for (const auto& cookie : cookies) {
        auto image = Own(xcb_get_image_reply(connection_, cookie, nullptr));
        if (complete && !AppendRow(image.get(), window.rect.width, step, pixels)) complete = false;
    }
    if (!complete) pixels.clear();
    return pixels;
}

// The message goes to the root window, where the manager listens with these event masks; the
// program itself gets nothing from here. No reply is awaited that would push the request out,
// hence the flush.
void XWindowProbe::Close(const ClientWindow& window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.id;
    event.type = closeWindow_;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2;  // from a pager or taskbar: what a user asks for
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

std::vector<std::uint32_t> XWindowProbe::WholeWindow(const ClientWindow& window) {
    std::vector<std::uint32_t> pixels;
    if (!window.viewable) return pixels;
    // Each row costs a round trip of its own, 600 for a window 600 high, so this is too slow for
    // polling, and the rows may show slightly different moments.
    for (int y = 0; y < window.rect.height; ++y) {
        if (!GetRow(window.id, y, window.rect.width, pixels, 1)) return {};
    }
    return pixels;
}

}  // namespace karvel::bench
