#pragma once

#include "document/image.h"
#include "document/progress.h"

namespace orvantix::enhance {

/// Which effect "Black and White / Sepia" gave last since the picture was opened. One instance
/// lives with the picture: opening a picture resets it; undo, redo and revert leave it alone.
class ToneToggle {
public:
    enum class Tone { None, Grey, Sepia };

    /// The effect the next use gives: grey after none or sepia, sepia after grey. Records it.
    Tone advance() { return m_last = (m_last == Tone::Grey ? Tone::Sepia : Tone::Grey); }
    Tone last() const { return m_last; }
    void reset() { m_last = Tone::None; }

private:
    Tone m_last = Tone::None;
};

/// Grey: every channel becomes the rounded mean nearest((r + g + b) / 3.0).
/// Progress: opened with step 100 / height, advanced once per row, closed. An empty picture is
/// left alone, the sink untouched.
void convertToGrey(Image& image, ProgressSink& progress);

/// Sepia from the unrounded mean m = (r + g + b) / 3.0: red T(m + 36), green T(m + 2),
/// blue T(m - 38), where T truncates toward zero and clamps to 0..255. Progress as for grey.
void convertToSepia(Image& image, ProgressSink& progress);

/// The menu command: advances `toggle` and applies grey or sepia as it says.
void blackAndWhite(Image& image, ToneToggle& toggle, ProgressSink& progress);

}  // namespace orvantix::enhance
