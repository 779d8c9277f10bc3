/*
 * Carries out the prompt window's platform steps over the toolkit's xcb connection. prepare merges
 * sticky and above into the window's states and puts it on all workspaces, and
 * setPassesInputThrough empties or restores the input shape of the window and of each frame above
 * it. activate asks the window manager for focus, and probe gathers map state, exposure, desktop
 * and stacking into ModalWindowFacts. Without an X11 connection each step falls back to what Qt
 * itself offers. The values helper reports an absent property as an empty optional, so callers can
 * tell a missing property from an empty one.
 */
#include "platform/X11ModalWindowSystem.h"

#include "platform/ToolkitX11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFF;

// Only the first screen's root is used; with no screen data the answer is XCB_WINDOW_NONE.
xcb_window_t rootOf(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.data ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// 32-bit values of a property; none when it is missing or of another type.
std::optional<std::vector<uint32_t>> values(
    xcb_connection_t* connection, xcb_window_t window, const char* name, xcb_atom_t type)
{
    const xcb_atom_t property = internX11Atom(connection, name);
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<std::vector<uint32_t>> result;
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        result.emplace(data, data + xcb_get_property_value_length(reply) / sizeof(uint32_t));
    }
    free(reply);
    return result;
}

}

void X11ModalWindowSystem::prepare(QWindow& window)
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    // Unmapped, the window's own properties are read by the window manager when it maps; the other
    // states already set (above, full screen, taskbar) are kept.
    const xcb_atom_t state = internX11Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t sticky = internX11Atom(connection, "_NET_WM_STATE_STICKY");
    const xcb_atom_t above = internX11Atom(connection, "_NET_WM_STATE_ABOVE");
    // A missing state list starts empty, and an atom that failed to intern is not added; replace
    // mode then writes the merged list.
    std::vector<uint32_t> states
        = values(connection, id, "_NET_WM_STATE", XCB_ATOM_ATOM).value_or(std::vector<uint32_t> {});
    for (const xcb_atom_t wanted : { sticky, above }) {
        if (wanted != XCB_ATOM_NONE && std::find(states.begin(), states.end(), wanted) == states.end())
            states.push_back(wanted);
    }
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    const xcb_atom_t desktop = internX11Atom(connection, "_NET_WM_DESKTOP");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
}

void X11ModalWindowSystem::setPassesInputThrough(QWindow& window, bool passes)
{
    xcb_connection_t* connection = toolkitX11Connection();
    // Outside X11, Qt's own flag does the job.
    if (!connection) {
        window.setFlag(Qt::WindowTransparentForInput, passes);
        return;
    }
    // An empty input region on our window alone would hand the clicks to the frame the window
    // manager put around it; the frame gets the same region, up to the root.
    const xcb_window_t root = rootOf(connection);
    xcb_window_t current = xcb_window_t(window.winId());
    while (current != XCB_WINDOW_NONE && current != root) {
        // Zero rectangles make an empty input region, so pointer input falls through; a None mask
        // removes the input shape, restoring the default region.
        if (passes) {
            xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, current,
                0, 0, 0, nullptr);
        } else {
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, current, 0, 0, XCB_PIXMAP_NONE);
        }
        // Stops at the root or when a tree query fails.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr);
        current = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        free(tree);
    }
    xcb_flush(connection);
}

void X11ModalWindowSystem::activate(QWindow& window)
{
    window.raise();
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection) {
        window.requestActivate();
        return;
    }
    // Source 2 (a pager): the user asked for this window, so focus-stealing prevention stands aside.
    constexpr uint32_t sourcePager = 2;
    sendX11RootMessage(connection, rootOf(connection), xcb_window_t(window.winId()),
        internX11Atom(connection, "_NET_ACTIVE_WINDOW"), { sourcePager, XCB_CURRENT_TIME, 0, 0, 0 });
    xcb_flush(connection);
}

ModalWindowFacts X11ModalWindowSystem::probe(const QWindow& window)
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection) {
        const bool visible = window.isVisible();
        // Without X11, Qt's visibility and exposure answer every fact.
        return { visible, window.isExposed(), visible, visible };
    }
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = rootOf(connection);
    ModalWindowFacts facts;
    if (xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr)) {
        // Only VIEWABLE counts as mapped, so a window mapped under an unmapped parent does not; a
        // failed query leaves the default.
        facts.mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
    }
    facts.exposed = window.isExposed();

    // Without the hints there is no desktop to be away from.
    const auto current = values(connection, root, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
    const auto own = values(connection, id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL);
    // Any missing or empty value counts as being on the current desktop. Otherwise the window's
    // desktop must be all desktops or equal the current one: 0xFFFFFFFF or 2 with current 2 gives
    // true, 1 with current 2 gives false.
    facts.onCurrentDesktop = !current || current->empty() || !own || own->empty() || own->front() == allDesktops
        || own->front() == current->front();

    const auto active = values(connection, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    const bool isActive = active && !active->empty() && active->front() == id;
    const auto stacking = values(connection, root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    // The stacking list runs from bottom to top, so its last entry is the topmost client.
    if (stacking && !stacking->empty())
        facts.topmostOrActive = isActive || stacking->back() == id;
    else
        facts.topmostOrActive = isActive || !active; // no window manager to ask
    return facts;
}

QPoint X11ModalWindowSystem::pointerPosition() const
{
    return QCursor::pos();
}
