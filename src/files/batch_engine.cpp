/*
 * Runs a batch resize over a list of paths. runBatch counts the names with a supported extension
 * to size the progress steps. Each other name is recorded as skipped, and each accepted one goes
 * through processFile: it reads the file, resizes it when the target size differs, derives the
 * output by the batch naming rules, and writes it once a series of refusal checks pass. A set of
 * (device, inode) pairs lives for the whole run and records every output written, so a later file
 * that lands on the same disk file is skipped. Each result goes to the optional fileDone callback
 * with its picture and then into the report, which BatchReport turns into counts and a summary.
 */
#include "files/batch_engine.h"

#include "document/picture_reader.h"
#include "files/batch_naming.h"
#include "files/picture_writer.h"
#include "files/save_filters.h"
#include "geometry/picture_transform.h"
#include "geometry/resize_target.h"

#include <sys/stat.h>

#include <new>
#include <optional>
#include <set>
#include <system_error>

namespace orvantix::files {
namespace {

using Status = BatchFileResult::Status;

// Copies the batch size fields into the form resizeTarget takes, field for field in this order.
geometry::SizeChoice sizeChoiceOf(const BatchValues& values) {
    return {values.sizeMode, values.rectangleChoice, values.customWidth, values.customHeight,
            values.percent};
}

// True when both paths name one existing file, whatever links, "." or letter case lead there.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The error_code overload returns false instead of throwing when the check cannot be made, for
    // example when the output does not exist yet, so a new output never counts as the original.
    std::error_code missing;
    return std::filesystem::equivalent(a, b, missing);
}

// A file's identity on disk: the same for every name of one file (what sameFile compares).
using FileIdentity = std::pair<dev_t, ino_t>;
using WrittenFiles = std::set<FileIdentity>;

// stat follows links, so every name of one file gives the same pair; nullopt when the path cannot
// be stat'ed, as for an output not yet written.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

// Empty on success; create_directory reports no error when the folder already exists, so later
// files of the same run reuse it.
std::string createSubfolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) return "cannot create the folder " + folder.string() + ": " + error.message();
    return {};
}

// Reads, resizes and writes one accepted file; `picture` holds what the editor may show.
// `written` holds the files this run has written so far (one lookup each, however long the
// run); the file's own is added to it.
BatchFileResult processFile(const ImageLibrary& library, const std::filesystem::path& input,
                            const BatchValues& values, int jpegQuality, Image& picture,
                            WrittenFiles& written) {
    // Status starts as Failed, so each early return below that sets no status reports a failure.
    BatchFileResult result;
    result.input = input;
    PictureRead read = readPicture(library, input);
    if (!read.ok()) {
        result.reason = "cannot read " + input.string() + ": " + read.error;
        return result;
    }
    // The picture is moved out to the caller before resizing, so fileDone still gets what was read
    // when a later step fails.
    picture = std::move(read.image);
    result.fileType = read.fileType;

    const geometry::PictureSize current{picture.width(), picture.height()};
    const geometry::PictureSize target = geometry::resizeTarget(current, sizeChoiceOf(values));
    // An unchanged size skips the resize entirely, so the pixels are not resampled.
    if (target != current) {
        if (std::string reason = resizePicture(library, picture, target.width, target.height,
                                               geometry::resizeMethodCode(values.method));
            !reason.empty()) {
            result.reason = input.string() + ": " + reason;
            return result;
        }
    }

    const BatchOutput output = batchOutputFor(input, read.fileType, values);
    // The output path is set before the refusals below, so a skipped file still reports where it
    // would have gone.
    result.output = output.path;
    result.fileType = output.fileType;
    if (!hasWriter(output.fileType)) {
        result.status = Status::Skipped;
        result.reason = input.string() + ": there is no writer for this file type";
        return result;
    }
    // A values file may hold a subfolder name the dialog refuses.
    if (!output.subfolder.empty() && !isSubfolderName(values.subfolderName)) {
        result.status = Status::Skipped;
        result.reason = input.string() + ": not written: " + kSubfolderOutsideText;
        return result;
    }
    // Blank names (from a damaged values file) or a subfolder that leads back to the input
    // folder can name the original itself; only "Overwrite original files" may replace it.
    if (values.overwrite != 1 && sameFile(output.path, input)) {
        result.status = Status::Skipped;
        result.reason = input.string() + ": not written: the save options name the original " +
                        "itself, which only \"Overwrite original files\" replaces";
        return result;
    }
    // Names that differ only after their first '.' ("a.1.png", "a.2.png") end alike: the
    // first file keeps the output, a later one would silently replace it.
    if (const auto identity = identityOf(output.path); identity && written.count(*identity)) {
        result.status = Status::Skipped;
        result.reason = input.string() + ": not written: " + output.path.string() +
                        " was written from another file earlier in this run";
        return result;
    }
    // The folder is created only after every refusal has passed, so a skipped file leaves no new
    // empty folder behind.
    if (!output.subfolder.empty()) {
        if (std::string reason = createSubfolder(output.subfolder); !reason.empty()) {
            result.reason = reason;
            return result;
        }
    }
    const FileOutcome outcome =
        writePicture(library, picture, output.fileType, output.path, jpegQuality, read.metadata);
    if (!outcome.ok()) {
        result.reason = outcome.error;
        return result;
    }
    // The identity is taken after the write, because the output may not have existed before; if
    // stat fails here the file is simply not recorded.
    if (const auto identity = identityOf(output.path)) written.insert(*identity);
    result.status = Status::Written;
    return result;
}

}  // namespace

// A linear scan on each call; anyFailed, allWritten and countsText each rescan the list.
int BatchReport::count(Status status) const {
    int n = 0;
    for (const BatchFileResult& file : files) n += file.status == status ? 1 : 0;
    return n;
}

std::string BatchReport::countsText() const {
    return std::to_string(count(Status::Written)) + " written, " +
           std::to_string(count(Status::Skipped)) + " skipped, " +
           std::to_string(count(Status::Failed)) + " failed.";
}

// Example: three files with one skipped give "2 written, 1 skipped, 0 failed." followed by one
// line holding that file's reason.
std::string BatchReport::summary() const {
    if (allWritten()) return {};
    std::string text = countsText();
    for (const BatchFileResult& file : files)
        if (file.status != Status::Written) text += "\n" + file.reason;
    return text;
}

// Uses the same extension test as runBatch, so the count matches the files the run will try, not
// the ones it will actually write.
std::size_t originalsReplaced(const std::vector<std::filesystem::path>& selection, const BatchValues& values) {
    if (values.overwrite != 1) return 0;
    std::size_t count = 0;
    for (const std::filesystem::path& path : selection)
        count += hasSupportedExtension(path.filename().string()) ? 1 : 0;
    return count;
}

std::string replaceOriginalsQuestion(std::size_t count) {
    const std::string files = count == 1 ? "1 original file" : std::to_string(count) + " original files";
    return "\"Overwrite original files\" is on: this run will replace " + files +
           " with the resized copies, and the originals cannot be brought back.\n\nDo you want to "
           "replace them?";
}

BatchReport runBatch(const ImageLibrary& library,
                     const std::vector<std::filesystem::path>& selection,
                     const BatchValues& values, int jpegQuality, ProgressSink& progress,
                     const BatchCallbacks& callbacks) {
    BatchReport report;
    if (selection.empty()) {
        report.message = MessageBoxRequest{kEmptyBatchSelectionText, kEmptyBatchSelectionCaption,
                                           MessageButtons::Ok, MessageIcon::None, true};
        return report;
    }
    WrittenFiles written;
    std::size_t acceptedCount = 0;
    for (const std::filesystem::path& path : selection)
        acceptedCount += hasSupportedExtension(path.filename().string()) ? 1 : 0;
    // Each accepted file advances the bar once, so the step is 100 divided by their number: 4
    // accepted files give 25 per step. A step of 0 avoids dividing by zero when none is accepted.
    progress.open(acceptedCount == 0 ? 0.0f : 100.0f / static_cast<float>(acceptedCount));
    for (const std::filesystem::path& input : selection) {
        if (!hasSupportedExtension(input.filename().string())) {
            report.files.push_back(
                {input, {}, 0, Status::Skipped, input.string() + ": not a supported file type"});
            // Refused names still reach fileDone, with an empty picture, but do not advance the
            // progress, whose steps count only accepted files.
            if (callbacks.fileDone) callbacks.fileDone(report.files.back(), Image{});
            continue;
        }
        Image picture;
        BatchFileResult result;
        try {
            result = processFile(library, input, values, jpegQuality, picture, written);
        } catch (const std::bad_alloc&) {
            result = {input, {}, 0, Status::Failed, input.string() + ": not enough memory"};
        }
        // The callback sees the result before it is moved into the report; the picture is handed
        // over and is not used again.
        if (callbacks.fileDone) callbacks.fileDone(result, std::move(picture));
        report.files.push_back(std::move(result));
        progress.advance();
    }
    progress.close();
    // Called once after the loop, however many files were written.
    if (callbacks.closePicture) callbacks.closePicture();
    return report;
}

}  // namespace orvantix::files
