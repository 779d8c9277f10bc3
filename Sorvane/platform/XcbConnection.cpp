#include "platform/XcbConnection.h"

#include <cstdlib>
#include <cstring>

std::unique_ptr<XcbConnection> XcbConnection::open()
{
    if (!isX11Session())
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<XcbConnection>(new XcbConnection(connection, screens.data->root));
}

bool XcbConnection::isX11Session()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    return qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland");
}

XcbConnection::XcbConnection(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
}

XcbConnection::~XcbConnection()
{
    xcb_disconnect(m_connection);
}

int XcbConnection::fileDescriptor() const
{
    return xcb_get_file_descriptor(m_connection);
}

bool XcbConnection::hasError() const
{
    return xcb_connection_has_error(m_connection) != 0;
}

xcb_atom_t XcbConnection::atom(const char* name)
{
    const QByteArray key(name);
    auto it = m_atoms.constFind(key);
    if (it != m_atoms.constEnd())
        return *it;
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
    if (!reply)
        return XCB_ATOM_NONE;
    m_atoms.insert(key, reply->atom);
    return reply->atom;
}

std::optional<QByteArray> XcbConnection::property(
    xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t maxBytes)
{
    if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_cookie_t cookie
        = xcb_get_property(m_connection, false, window, property, type, 0, (maxBytes + 3) / 4);
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(m_connection, cookie, &error), &std::free);
    std::free(error);
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != format)
        return std::nullopt;
    if (type != XCB_ATOM_ANY && reply->type != type)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

std::optional<uint32_t> XcbConnection::cardinalProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::optional<QByteArray> value = this->property(window, property, type, 32, 4);
    if (!value || value->size() < 4)
        return std::nullopt;
    uint32_t number = 0;
    std::memcpy(&number, value->constData(), sizeof number);
    return number;
}

std::optional<QString> XcbConnection::textProperty(xcb_window_t window, xcb_atom_t property)
{
    std::optional<QByteArray> value = this->property(window, property, XCB_ATOM_ANY, 8);
    if (!value)
        return std::nullopt;
    const qsizetype end = value->indexOf('\0');
    return QString::fromUtf8(end < 0 ? *value : value->left(end));
}

bool XcbConnection::windowManagerSupports(const char* hint)
{
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    std::optional<uint32_t> wmWindow = cardinalProperty(m_root, check, XCB_ATOM_WINDOW);
    // A window manager that has gone leaves the root's property behind; its check window does not
    // point to itself any more.
    if (!wmWindow || cardinalProperty(*wmWindow, check, XCB_ATOM_WINDOW) != wmWindow)
        return false;
    const xcb_atom_t wanted = atom(hint);
    std::optional<QByteArray> supported = property(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 64 * 1024);
    if (!supported || wanted == XCB_ATOM_NONE)
        return false;
    for (qsizetype offset = 0; offset + 4 <= supported->size(); offset += 4) {
        uint32_t value = 0;
        std::memcpy(&value, supported->constData() + offset, sizeof value);
        if (value == wanted)
            return true;
    }
    return false;
}
