#pragma once

#include "document/interface_flags.h"
#include "document/progress.h"
#include "shell/platform.h"

namespace orvantix::shell {

/// The main window's progress bar: counts advances as ProgressCounter does and shows the
/// position through the platform, in the status bar in fit mode and centred over the picture
/// at original size (when the status bar is hidden).
class ProgressWindow : public ProgressSink {
public:
    /// Both must outlive the window; `flags` is read at every open.
    ProgressWindow(Platform& platform, const InterfaceFlags& flags)
        : m_platform(platform), m_flags(flags) {}

    void open(float step) override;
    void advance() override;
    void close() override;

    /// The counter behind the bar, for callers that need the last position.
    const ProgressCounter& counter() const { return m_counter; }

private:
    Platform& m_platform;
    const InterfaceFlags& m_flags;
    ProgressCounter m_counter;
};

/// The steps of the shell's own long commands.
namespace progress_steps {
inline constexpr float kOpen = 10.0f;
inline constexpr float kBrowse = 100.0f / 9.0f;
inline constexpr float kRevert = 20.0f;
inline constexpr float kUndo = 100.0f / 6.0f;
inline constexpr float kRedo = 20.0f;
}  // namespace progress_steps

}  // namespace orvantix::shell
