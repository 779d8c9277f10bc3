/*
 * Lists running applications from the window manager's client list over a connection of its own.
 * Each listed window is read into WindowProperties, resolved by the DesktopAppResolver, judged
 * regular or not, and given an icon when regular. words turns raw 32-bit property bytes into
 * values for the list, type, state and icon reads.
 */
#include "platform/X11RunningApplications.h"

#include "platform/DesktopAppResolver.h"
#include "platform/X11WindowReader.h"
#include "platform/XcbConnection.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Trailing bytes that do not fill a word are dropped, so 10 bytes give 2 words; memcpy avoids
// misaligned reads from the byte array.
std::vector<uint32_t> words(const QByteArray& value)
{
    std::vector<uint32_t> result(std::size_t(value.size()) / sizeof(uint32_t));
    if (!result.empty())
        std::memcpy(result.data(), value.constData(), result.size() * sizeof(uint32_t));
    return result;
}

}

std::unique_ptr<X11RunningApplications> X11RunningApplications::create(const DesktopAppResolver& resolver)
{
    std::unique_ptr<XcbConnection> connection = XcbConnection::open();
    // No reachable X server means no source.
    if (!connection)
        return nullptr;
    return std::make_unique<X11RunningApplications>(std::move(connection), resolver);
}

X11RunningApplications::X11RunningApplications(
    std::unique_ptr<XcbConnection> connection, const DesktopAppResolver& resolver)
    : m_connection(std::move(connection))
    , m_resolver(resolver)
    , m_hostName(X11WindowReader::localHostName())
{
}

X11RunningApplications::~X11RunningApplications() = default;

QList<RunningApplicationInfo> X11RunningApplications::runningApplications()
{
    QList<RunningApplicationInfo> result;
    // A broken connection answers an empty list without issuing requests.
    if (m_connection->hasError())
        return result;
    // The byte limit caps the list at maxWindows windows; a missing list answers empty.
    const std::optional<QByteArray> list = m_connection->property(m_connection->root(),
        m_connection->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, maxWindows * sizeof(uint32_t));
    if (!list)
        return result;
    const xcb_atom_t iconAtom = m_connection->atom("_NET_WM_ICON");
    for (const uint32_t window : words(*list)) {
        // Windows the resolver cannot match are left out; several windows of one application each
        // add an entry.
        const std::optional<RunningApplication> application
            = m_resolver.resolve(X11WindowReader::read(*m_connection, window, m_hostName));
        if (!application)
            continue;
        RunningApplicationInfo info;
        info.bundleIdentifier = application->bundleIdentifier;
        info.localizedName = application->localizedName;
        info.regular = isRegular(window);
        // Only regular windows pay for the icon read, which is capped at maxIconBytes.
        if (info.regular) {
            if (std::optional<QByteArray> icon
                = m_connection->property(window, iconAtom, XCB_ATOM_CARDINAL, 32, maxIconBytes))
                info.icon = iconFromProperty(*icon, iconPixelSize);
        }
        result.append(info);
    }
    return result;
}

// At most 64 atoms of each list are read, and a type list that is present but empty counts as
// untyped.
bool X11RunningApplications::isRegular(xcb_window_t window)
{
    // Untyped windows are normal ones; a type list counts when it names the normal type.
    if (std::optional<QByteArray> types = m_connection->property(
            window, m_connection->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 64 * sizeof(uint32_t))) {
        const std::vector<uint32_t> atoms = words(*types);
        if (!atoms.empty()) {
            const xcb_atom_t normal = m_connection->atom("_NET_WM_WINDOW_TYPE_NORMAL");
            if (std::find(atoms.begin(), atoms.end(), normal) == atoms.end())
                return false;
        }
    }
    if (std::optional<QByteArray> states = m_connection->property(
            window, m_connection->atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 64 * sizeof(uint32_t))) {
        const std::vector<uint32_t> atoms = words(*states);
        const xcb_atom_t skipTaskbar = m_connection->atom("_NET_WM_STATE_SKIP_TASKBAR");
        if (std::find(atoms.begin(), atoms.end(), skipTaskbar) != atoms.end())
            return false;
    }
    return true;
}

// Walks the entries (width, height, then width×height pixels) and stops at the first malformed
// one, keeping the best image found before it. A side of zero or over 1024, or pixels running past
// the data, make an entry malformed; the 1024 bound also keeps width×height from overflowing.
std::optional<QImage> X11RunningApplications::iconFromProperty(const QByteArray& value, int pixelSize)
{
    const std::vector<uint32_t> data = words(value);
    std::size_t best = 0;
    std::size_t bestWidth = 0;
    std::size_t bestHeight = 0;
    bool found = false;
    // With pixelSize 44 and entries of 16, 32, 48 and 128: 32 beats 16, 48 beats 32 by being big
    // enough, and 128 loses to the smaller 48, so the 48 image is chosen and then scaled down to
    // 44.
    auto better = [pixelSize](std::size_t side, std::size_t current) {
        const auto wanted = std::size_t(pixelSize);
        // Big enough beats too small; among big enough the smallest, among too small the largest.
        if ((side >= wanted) != (current >= wanted))
            return side >= wanted;
        return side >= wanted ? side < current : side > current;
    };
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const std::size_t width = data[at];
        const std::size_t height = data[at + 1];
        // The loop condition keeps at + 2 within the size, so the remaining count cannot wrap.
        if (width == 0 || height == 0 || width > 1024 || height > 1024 || width * height > data.size() - at - 2)
            break;
        const std::size_t side = std::max(width, height);
        if (!found || better(side, std::max(bestWidth, bestHeight))) {
            found = true;
            best = at + 2;
            bestWidth = width;
            bestHeight = height;
        }
        at += 2 + width * height;
    }
    if (!found)
        return std::nullopt;
    // Each word is already an ARGB value, copied row by row into a non-premultiplied ARGB image.
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    for (int y = 0; y < int(bestHeight); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < int(bestWidth); ++x)
            line[x] = QRgb(data[best + std::size_t(y) * bestWidth + std::size_t(x)]);
    }
    // Only larger images are scaled, keeping the aspect ratio so the longer side becomes
    // pixelSize; smaller ones stay as they are.
    if (std::max(bestWidth, bestHeight) > std::size_t(pixelSize))
        image = image.scaled(pixelSize, pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
