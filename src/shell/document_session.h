#pragma once

#include "document/history.h"
#include "document/picture_buffers.h"

#include <string>

namespace orvantix::shell {

/// The open picture and what belongs to it: its buffers (working, original, stash), its undo
/// history, and the file it came from or was last saved as. The application owns one; the
/// commands change the picture only through the buffers' and the history's routines.
struct DocumentSession {
    PictureBuffers buffers;
    History history;
    /// The file's full path, and its name as the caption and status text show it; empty while
    /// no picture is open.
    std::string filePath;
    std::string fileTitle;
    /// The library type the file was read as; 0 while no picture is open.
    int fileType = 0;
    /// Added to the name Save As suggests: the settings' general suffix after an edit, a print
    /// size's after a crop to its frame, nothing after a save.
    std::string saveSuffix;

    bool hasPicture() const { return !buffers.working().empty(); }
};

}  // namespace orvantix::shell
