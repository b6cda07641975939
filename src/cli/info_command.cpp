// orvantix-cli info FILE: the type code and size of a picture, then what its metadata says.
#include "cli/commands.h"
#include "cli/metadata_report.h"
#include "cli/terminal_text.h"
#include "document/picture_reader.h"

#include <array>
#include <iostream>

namespace orvantix::cli {
namespace {

struct LabelledField {
    const char* label;
    int field;
};

// Fields are printed in this order, each only when the file holds text for it.
constexpr std::array kPrintedFields = {
    LabelledField{"camera", IFL_FIELD_CAMERA},
    LabelledField{"taken", IFL_FIELD_DATE_TAKEN},
    LabelledField{"orientation", IFL_FIELD_ORIENTATION},
    LabelledField{"profile", IFL_FIELD_PROFILE_DESCRIPTION},
};

}  // namespace

int runInfo(const Arguments& arguments) {
    // Exactly one argument is taken; no options reach here, since --pixel-limit has already been
    // removed.
    if (arguments.size() != 1) {
        std::cerr << "Usage: orvantix-cli info FILE\n";
        return kExitUsage;
    }
    const ImageLibrary* library = loadImageLibrary();
    if (library == nullptr) return kExitFailure;
    const PictureRead read = readPicture(*library, arguments[0]);
    if (!read.ok()) {
        // File name and error both pass through terminalText before reaching the terminal.
        std::cerr << terminalText(arguments[0]) << ": " << terminalText(read.error) << '\n';
        return kExitFailure;
    }
    // The first line is the type code, a space and WIDTHxHEIGHT, such as "N 640x480" for type code
    // N.
    std::cout << read.fileType << ' ' << read.image.width() << 'x' << read.image.height() << '\n';
    for (const LabelledField& printed : kPrintedFields)
        if (const std::string text = read.metadata.text(printed.field); !text.empty())
            std::cout << printed.label << ": " << terminalText(text) << '\n';
    // Metadata parts the reader left out are named after the fields.
    reportLeftOut(arguments[0], read.metadata.text(IFL_FIELD_DROPPED));
    return kExitOk;
}

}  // namespace orvantix::cli
