// orvantix-cli convert IN OUT [--quality N] [--strip] [OPERATIONS]: read a picture, apply the
// corrections and geometry steps in the order given, and write it in the type that OUT's
// extension names, prepared exactly as Save As prepares that type, with IN's metadata unless
// --strip.
#include "cli/commands.h"
#include "cli/metadata_report.h"
#include "cli/operations.h"
#include "document/picture_reader.h"
#include "files/picture_writer.h"
#include "files/save_filters.h"

#include <new>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace orvantix::cli {
namespace {

constexpr const char* kConvertUsage =
    "Usage: orvantix-cli convert IN OUT [--quality N] [--strip] [OPERATIONS]\n"
    "IN's metadata (EXIF, XMP, IPTC, colour profile) is kept where OUT's type holds it;\n"
    "--strip leaves it out.\n"
    "Operations, applied in the order given:\n";
// Used when no --quality is given.
constexpr int kDefaultJpegQuality = 95;

struct ConvertRequest {
    std::string input;
    std::string output;
    // Set from the output's extension once the arguments are read; it stays unknown only on the
    // refusal path.
    int fileType = IFL_TYPE_UNKNOWN;
    int jpegQuality = kDefaultJpegQuality;
    bool strip = false;
    std::vector<Operation> operations;
};

// The type code the output's extension names (".jpeg" and ".tiff" as well as the extensions
// Save As writes); 0 when it names none.
int fileTypeOfExtension(const std::string& path) {
    // The extension is lowercased, so "OUT.JPG" and "out.jpg" name the same type.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".jpeg") return IFL_TYPE_JPEG;
    if (extension == ".tiff") return IFL_TYPE_TIFF;
    // Any other extension is matched against the Save As filters, so convert writes exactly the
    // types Save As offers.
    for (const files::SaveFilter& filter : files::saveFilters())
        if (extension == filter.extension) return filter.fileType;
    return IFL_TYPE_UNKNOWN;
}

bool parseQuality(const std::string& text, int& quality) {
    // Digits only and at most three of them, so stoi cannot overflow: "007" gives 7, "0" and "101"
    // are refused, "-5" and "9.5" fail the digit test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), ::isdigit) || text.size() > 3)
        return false;
    quality = std::stoi(text);
    return quality >= 1 && quality <= 100;
}

std::optional<ConvertRequest> parseArguments(const Arguments& arguments) {
    ConvertRequest request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The value is taken from the next argument whatever it looks like, so "--quality --strip"
        // is refused as a bad number.
        if (argument == "--quality") {
            if (i + 1 >= arguments.size() || !parseQuality(arguments[++i], request.jpegQuality)) {
                std::cerr << "orvantix-cli convert: --quality takes a number from 1 to 100\n";
                return std::nullopt;
            }
        } else if (argument == "--strip") {
            request.strip = true;
        } else if (namesOperation(argument)) {
            std::string error;
            std::optional<Operation> operation = parseOperation(argument, error);
            if (!operation) {
                std::cerr << "orvantix-cli convert: " << error << '\n';
                return std::nullopt;
            }
            request.operations.push_back(std::move(*operation));
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::cerr << "orvantix-cli convert: unknown option '" << argument << "'\n";
            return std::nullopt;
        } else {
            positional.push_back(argument);
        }
    }
    // Anything but exactly IN and OUT is refused without a message of its own; runConvert then
    // prints the usage.
    if (positional.size() != 2) return std::nullopt;
    request.input = positional[0];
    request.output = positional[1];
    request.fileType = fileTypeOfExtension(request.output);
    // The output type is settled before anything is read, so a bad extension costs no decoding.
    if (request.fileType == IFL_TYPE_UNKNOWN) {
        std::cerr << "orvantix-cli convert: " << request.output
                  << ": the extension names no type that can be written\n";
        return std::nullopt;
    }
    return request;
}

std::optional<PictureRead> readInput(const ImageLibrary& library, const ConvertRequest& request) {
    PictureRead read = readPicture(library, request.input);
    if (!read.ok()) {
        std::cerr << request.input << ": " << read.error << '\n';
        return std::nullopt;
    }
    // With --strip the metadata is not written, so parts dropped while reading are not reported.
    if (!request.strip) reportLeftOut(request.input, read.metadata.text(IFL_FIELD_DROPPED));
    return read;
}

bool applyOperations(const ImageLibrary& library, Image& picture, const ConvertRequest& request) {
    // Operations run in the order given on the picture in place; the first failure stops the rest
    // and nothing is written.
    for (const Operation& operation : request.operations) {
        std::string failure;
        try {
            failure = operation(library, picture);
        } catch (const std::bad_alloc&) {
            // The size in the message is the picture's size when the operation failed, which
            // earlier operations may have changed.
            failure = "not enough memory for this operation on a " + std::to_string(picture.width()) +
                      " x " + std::to_string(picture.height()) + " picture";
        }
        if (!failure.empty()) {
            std::cerr << request.input << ": " << failure << '\n';
            return false;
        }
    }
    return true;
}

bool writeOutput(const ImageLibrary& library, const PictureRead& read,
                 const ConvertRequest& request) {
    const files::FileOutcome outcome =
        files::writePicture(library, read.image, request.fileType, request.output,
                            request.jpegQuality, request.strip ? PictureMetadata() : read.metadata);
    if (!outcome.ok()) std::cerr << outcome.error << '\n';
    // Parts of the metadata the output type could not hold are reported whether or not the write
    // succeeded.
    reportLeftOut(request.output, outcome.metadataLeftOut);
    return outcome.ok();
}

}  // namespace

int runConvert(const Arguments& arguments) {
    const std::optional<ConvertRequest> request = parseArguments(arguments);
    if (!request) {
        std::cerr << kConvertUsage << kOperationsUsage;
        return kExitUsage;
    }
    const ImageLibrary* library = loadImageLibrary();
    if (library == nullptr) return kExitFailure;
    std::optional<PictureRead> read = readInput(*library, *request);
    // The read or an operation failing ends the run with exit 1 before any output is written.
    if (!read || !applyOperations(*library, read->image, *request)) return kExitFailure;
    return writeOutput(*library, *read, *request) ? kExitOk : kExitFailure;
}

}  // namespace orvantix::cli
