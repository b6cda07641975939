#pragma once

#include "document/image.h"
#include "imagelib/loader/image_library.h"

#include <functional>
#include <optional>
#include <string>

namespace orvantix::cli {

/// One correction or geometry step of `convert`, applied to the picture in place. Returns ""
/// when done, else the reason it failed (the picture is then as the step left it: unchanged for
/// every step that can fail).
using Operation = std::function<std::string(const ImageLibrary& library, Image& picture)>;

/// The operation an option names (`--auto-balance`, `--grey`, `--sepia`, `--auto-noise`,
/// `--manual-noise=P[,P...]`, `--balance=B,S,C,D`, `--adjust-histogram=bw|r|g|b`,
/// `--red-eye=X,Y`, `--rotate-left`, `--rotate-right`, `--crop=X1,Y1,X2,Y2`,
/// `--resize=WxH[,fast]`), or nothing when `option` is not one of them. A recognised option
/// with a bad value sets `error` and returns nothing.
std::optional<Operation> parseOperation(const std::string& option, std::string& error);

/// True when `option` starts like one of the operations (so its value, not its name, is wrong).
bool namesOperation(const std::string& option);

/// The operation options, one per line, for the usage text.
extern const char* const kOperationsUsage;

}  // namespace orvantix::cli
