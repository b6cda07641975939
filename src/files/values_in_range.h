#pragma once

#include "files/configuration.h"
#include "files/dialog_values.h"

namespace orvantix::files {

/// `configuration` with every value that no Settings dialog could have stored (a damaged or
/// hand-edited file) replaced by its default: JPEG quality 1 to 100, 30 to 999.99 dots per
/// inch, suffixes without a folder separator or control character (blank is allowed), the
/// match switch 0 or 1, custom print sizes 1 to 999. A placement whose normal rectangle is
/// inverted or smaller than 200 x 150 gets the default rectangle (72, 77, 808, 490).
Configuration configurationInRange(Configuration configuration);

/// `values` with every value that none of the three dialogs could have stored replaced by its
/// default: methods 1 or 2, size modes 0 to 2 (the batch: 1 or 2), rectangle choices 1 to 4,
/// custom sizes 1 to 99999, percents 1 to 100, destination 0 or 1, switches 0 or 1, exactly one
/// of the BW, R, G, B switches on, and prefix, suffix and subfolder names that are not blank
/// (up to a NUL, without surrounding blanks) and hold no folder separator or control
/// character. The convert-to pattern is kept: one that names no list entry keeps each file's
/// type, as the batch defines.
DialogValues dialogValuesInRange(DialogValues values);

}  // namespace orvantix::files
