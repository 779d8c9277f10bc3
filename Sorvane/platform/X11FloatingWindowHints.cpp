/*
 * Sets EWMH window types and states on the application's floating windows through the toolkit's
 * own xcb connection, reports and follows whether a compositing manager owns its screen's
 * selection, and shapes the input region of a window and of the frames around it. apply writes the
 * properties directly. When the window manager already holds the window, apply also queues
 * requestStates so the same states reach the manager as client messages. watchCompositor lazily
 * creates one CompositorWatch, a native event filter that turns XFixes selection-owner events into
 * queued callbacks. Every entry point does nothing, or answers false, when the application does
 * not run on X11.
 */
#include "platform/X11FloatingWindowHints.h"

#include "platform/ToolkitX11.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

// Value of _NET_WM_DESKTOP that puts a window on all workspaces, used both for the property and
// for the desktop request.
constexpr uint32_t allDesktops = 0xFFFFFFFF;

// Null unless the running Qt platform is X11, since only it provides this native interface; every
// caller treats null as nothing to do.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// only_if_exists is 0, so a missing atom is created; a failed round trip answers XCB_ATOM_NONE.
// Each call waits for the server's reply.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The length argument counts 32-bit units, so at most 1024 atoms are read. A missing property,
// another type or format, or a failed reply all give an empty list. The value length comes in
// bytes, hence the division.
std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        free(reply);
    }
    return atoms;
}

// The screen of the display we were started on.
int screenNumber()
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // The null name makes xcb parse the DISPLAY environment variable, so ":0.1" gives 1; an
    // unparsable value falls back to screen 0. The host string is allocated by xcb and must be
    // freed.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        return 0;
    free(host);
    return screen;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Advances to the screen of that number but never past the last one, so a number beyond the
    // server's screen count lands on the last screen.
    for (int skip = screenNumber(); skip > 0 && screens.rem > 1; --skip)
        xcb_screen_next(&screens);
    return screens.data->root;
}

// The selection a compositing manager of our screen owns: _NET_WM_CM_S and the screen's number.
xcb_atom_t compositorSelection(xcb_connection_t* connection)
{
    // Screen 1 gives _NET_WM_CM_S1.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber());
    return internAtom(connection, name.constData());
}

void setAtoms(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, const std::vector<xcb_atom_t>& atoms)
{
    // Replace mode makes the given list the whole property, so callers pass the already merged
    // list.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
}

// Whether the window manager holds the window (its WM_STATE is not withdrawn): the window shows, or it
// was hidden and the manager has not yet let go of it.
bool isHeldByWindowManager(xcb_connection_t* connection, xcb_window_t window)
{
    // WM_STATE is read with its own atom as the type, and only its first 32-bit value, the state,
    // is fetched.
    const xcb_atom_t wmState = internAtom(connection, "WM_STATE");
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, wmState, wmState, 0, 1), nullptr);
    constexpr uint32_t withdrawn = 0;
    // A failed reply, another format or a value shorter than one word all count as not held.
    const bool held = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= int(sizeof(uint32_t))
        && *static_cast<const uint32_t*>(xcb_get_property_value(reply)) != withdrawn;
    free(reply);
    return held;
}

// Asks the window manager to add the states to the shown window and to keep it on every workspace.
void requestStates(QWidget& window, const std::vector<xcb_atom_t>& states)
{
    // This runs from a queued call, so the window may have been hidden in the meantime; a hidden
    // window gets no requests.
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.isVisible())
        return;
    const xcb_window_t root = rootWindow(connection);
    const auto id = xcb_window_t(window.winId());
    // Each state goes in its own message: the action (1 adds), one state atom, no second atom,
    // then the source indication (1 for an application).
    constexpr uint32_t add = 1;
    constexpr uint32_t sourceIsApplication = 1;
    const xcb_atom_t stateRequest = internAtom(connection, "_NET_WM_STATE");
    for (const xcb_atom_t state : states)
        sendX11RootMessage(connection, root, id, stateRequest, { add, state, 0, sourceIsApplication, 0 });
    sendX11RootMessage(
        connection, root, id, internAtom(connection, "_NET_WM_DESKTOP"), { allDesktops, sourceIsApplication, 0, 0, 0 });
    xcb_flush(connection);
}

}

// The window type list replaces any earlier one, while the state list is merged with what the
// window already carries.
void X11FloatingWindowHints::apply(QWidget& window, Kind kind)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const auto atom = [connection](const char* name) { return internAtom(connection, name); };

    std::vector<xcb_atom_t> types;
    std::vector<const char*> wanted;
    // A banner is a notification window with utility as a second type, a popover a utility window,
    // and any other kind a normal window that asks for full screen.
    if (kind == Kind::banner) {
        types = { atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"), atom("_NET_WM_WINDOW_TYPE_UTILITY") };
        wanted = { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER" };
    } else if (kind == Kind::popover) {
        types = { atom("_NET_WM_WINDOW_TYPE_UTILITY") };
        wanted = { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER" };
    } else {
        types = { atom("_NET_WM_WINDOW_TYPE_NORMAL") };
        wanted = { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_FULLSCREEN" };
    }
    setAtoms(connection, id, atom("_NET_WM_WINDOW_TYPE"), types);

    // Other states already on the window (Qt's own, the taskbar policy's) are kept.
    const xcb_atom_t stateProperty = atom("_NET_WM_STATE");
    // The list starts from the states already set, and wanted ones are appended only when absent,
    // so applying twice adds no duplicates; wantedStates keeps all wanted states, present or not,
    // for the later requests.
    std::vector<xcb_atom_t> states = atomList(connection, id, stateProperty);
    std::vector<xcb_atom_t> wantedStates;
    for (const char* name : wanted) {
        const xcb_atom_t state = atom(name);
        wantedStates.push_back(state);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    setAtoms(connection, id, stateProperty, states);

    // Every workspace.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);

    // A window the manager still holds owns these properties no more: shown, the manager decides them;
    // hidden, the manager wipes them once it catches up with the hiding, after they were set here for
    // the showing that follows. Once that showing has mapped the window, they go to the manager as
    // requests too, which it answers after taking the window in anew.
    if (isHeldByWindowManager(connection, id)) {
        // The lambda copies the state list and runs on a later event-loop turn, after the show
        // that follows has mapped the window; with the window as context, the call is dropped if
        // the window is destroyed first.
        QMetaObject::invokeMethod(
            &window, [&window, wantedStates] { requestStates(window, wantedStates); }, Qt::QueuedConnection);
    }
}

// Asks the server for the owner of this screen's _NET_WM_CM_S selection; no reply or an owner of
// None means no compositor.
bool X11FloatingWindowHints::hasCompositor() const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    const xcb_atom_t selection = compositorSelection(connection);
    xcb_get_selection_owner_reply_t* reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

// Sees the selection's owner change among the toolkit's events and tells every watcher, one turn later.
class X11FloatingWindowHints::CompositorWatch final : public QAbstractNativeEventFilter {
public:
    // XFixes events arrive with the extension's first event code added, so the selection-notify
    // code is computed once here. The filter is installed on the application, so it sees every
    // native event the toolkit reads.
    CompositorWatch(xcb_connection_t* connection, uint8_t firstEvent, xcb_atom_t selection)
        : m_selectionNotify(uint8_t(firstEvent + XCB_XFIXES_SELECTION_NOTIFY))
        , m_selection(selection)
    {
        // Subscribes on the root window to a new owner of the selection, the destruction of the
        // owner's window and the disconnection of the owner's client.
        xcb_xfixes_select_selection_input(connection, rootWindow(connection), selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        qGuiApp->installNativeEventFilter(this);
    }
    ~CompositorWatch() override
    {
        // During shutdown the application object may already be gone when the watch is destroyed.
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }

    // The context is held weakly: a watcher whose context has been destroyed is pruned at the next
    // matching event and never called.
    void add(QObject& context, std::function<void(bool)> changed)
    {
        m_watchers.append({ QPointer<QObject>(&context), std::move(changed) });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit marks events sent by another client; masking it lets those match as well.
        if ((event->response_type & 0x7f) != m_selectionNotify)
            return false;
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != m_selection)
            return false;
        // Only a set-owner event naming a real owner reports a running compositor; an owner of
        // None, a destroyed owner window or a closed owner client all report false.
        const bool running
            = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_WINDOW_NONE;
        m_watchers.removeIf([](const Watcher& watcher) { return !watcher.context; });
        for (const Watcher& watcher : std::as_const(m_watchers)) {
            // Each callback is queued to its context, so it runs after the filter has returned,
            // and not at all if the context dies first.
            QMetaObject::invokeMethod(
                watcher.context, [changed = watcher.changed, running] { changed(running); }, Qt::QueuedConnection);
        }
        // The toolkit follows the compositor too.
        return false;
    }

private:
    struct Watcher {
        QPointer<QObject> context;
        std::function<void(bool)> changed;
    };

    uint8_t m_selectionNotify;
    xcb_atom_t m_selection;
    QList<Watcher> m_watchers;
};

X11FloatingWindowHints::X11FloatingWindowHints() = default;
X11FloatingWindowHints::~X11FloatingWindowHints() = default;

// Only the first call sets the watch up; later calls just add a watcher. Without a connection or
// the XFixes extension, the callback is dropped and never called.
void X11FloatingWindowHints::watchCompositor(QObject& context, std::function<void(bool running)> changed)
{
    if (!m_watch) {
        xcb_connection_t* connection = x11Connection();
        if (!connection)
            return;
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return;
        // XFixes answers a client only after it has said which version it speaks.
        free(xcb_xfixes_query_version_reply(connection,
            xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        // The watch lives as long as this object, and destroying it removes the event filter.
        m_watch = std::make_unique<CompositorWatch>(connection, xfixes->first_event, compositorSelection(connection));
    }
    m_watch->add(context, std::move(changed));
}

// Only a window whose native window already exists is shaped, so winId() here never creates one.
// An empty area removes the input shape, so the whole window takes input again.
void X11FloatingWindowHints::setInputArea(QWidget& window, const QRect& area)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return;
    // Logical coordinates become device pixels: at ratio 2 the area at (10, 5) sized 100×40
    // becomes (20, 10) sized 200×80.
    const double ratio = window.devicePixelRatioF();
    const QRect native(QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
    // The frame the window manager put around the window takes presses too: it gets the same area, moved
    // by where the window sits in it, up to the root.
    const xcb_window_t root = rootWindow(connection);
    const auto client = xcb_window_t(window.winId());
    xcb_window_t current = client;
    // Walks from the window up through each parent, which includes the frames the window manager
    // reparented it into, and stops below the root or when a tree query fails.
    while (current != XCB_WINDOW_NONE && current != root) {
        if (area.isEmpty()) {
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, current, 0, 0, XCB_PIXMAP_NONE);
        } else {
            int16_t dx = 0;
            int16_t dy = 0;
            // For an ancestor the rectangle is shifted by where the client's origin lies in it: a
            // frame holding the client at (4, 24) gets (24, 34) sized 200×80 in the example above.
            // A failed translation leaves the offset at zero.
            if (current != client) {
                xcb_translate_coordinates_reply_t* offset = xcb_translate_coordinates_reply(
                    connection, xcb_translate_coordinates(connection, client, current, 0, 0), nullptr);
                if (offset) {
                    dx = offset->dst_x;
                    dy = offset->dst_y;
                }
                free(offset);
            }
            const xcb_rectangle_t rectangle { int16_t(native.x() + dx), int16_t(native.y() + dy),
                uint16_t(native.width()), uint16_t(native.height()) };
            xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, current,
                0, 0, 1, &rectangle);
        }
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr);
        current = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        free(tree);
    }
    xcb_flush(connection);
}
