#pragma once

#include "geometry/view_geometry.h"
#include "shell/platform.h"
#include "shell/view_paint.h"

#include <string>
#include <vector>

namespace orvantix::shell {

/// The mouse buttons the view reports.
enum class MouseButton { Left, Right, Middle };

/// Everything the main window reports to the application logic, in the order the user does it.
/// The platform calls it on the UI thread only, never from inside a Platform call, and stops
/// calling it once closeRequested() has agreed to close.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;

    /// A menu item, toolbar button or accelerator. False when `number` is no command of the
    /// window (the platform's default handling).
    virtual bool command(int number) = 0;
    /// A popup menu of the menu bar is about to open.
    virtual void menuAboutToOpen() = 0;
    /// A menu item is highlighted (its command number), or 0 for a popup's own title and for a
    /// menu that closes.
    virtual void menuItemHighlighted(int number) = 0;
    /// The tooltip of the toolbar button that sends `number`.
    virtual std::string toolbarTooltip(int number) const = 0;

    /// The client area has a new width and height (also when the scroll bars come and go).
    virtual void layout(int clientWidth, int clientHeight) = 0;
    /// The main window has moved on the screen (its frame, Platform::windowFrame(), with it).
    virtual void windowMoved() = 0;
    /// A paint of the picture area: what to draw, read from the application's state. It changes
    /// nothing, so the window may paint as often and whenever it likes.
    virtual ViewDrawing paint() const = 0;
    /// A scroll bar was used; `thumbPosition` is read for ThumbReleased only.
    virtual void scroll(Orientation orientation, geometry::ScrollRequest request,
                        int thumbPosition) = 0;
    /// The mouse wheel over the picture: `lineSteps` line steps of the scroll bar of that
    /// orientation, negative towards the start (up or left).
    virtual void wheel(Orientation orientation, int lineSteps) = 0;

    /// Mouse buttons and moves over the client area, in client pixels.
    virtual void mousePressed(MouseButton button, geometry::Point client) = 0;
    virtual void mouseMoved(geometry::Point client) = 0;
    virtual void mouseReleased(MouseButton button, geometry::Point client) = 0;

    /// Files were dropped on the window (full paths, in the order given).
    virtual void filesDropped(const std::vector<std::string>& paths) = 0;

    /// The user asks to close the window. False keeps it open; after true no other call comes.
    virtual bool closeRequested() = 0;
};

}  // namespace orvantix::shell
