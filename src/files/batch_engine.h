#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "files/dialog_values.h"
#include "files/message_box_request.h"
#include "imagelib/loader/image_library.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvantix::files {

/// What happened to one file of a batch run.
struct BatchFileResult {
    enum class Status {
        Written,  ///< the output was written (and replaced any old file safely)
        /// Left alone by design: not a supported name, a type with no writer, an output
        /// that would replace the original without "Overwrite original files", or one this
        /// run has already written
        Skipped,
        Failed,   ///< could not be read, resized or written; nothing was lost
    };
    std::filesystem::path input;
    std::filesystem::path output;  ///< empty when the run never got that far
    int fileType = 0;              ///< the type written, else the type read (0 before reading)
    Status status = Status::Failed;
    std::string reason;  ///< why it was skipped or failed; empty when written
};

/// The end of a batch run.
struct BatchReport {
    /// Every file of the selection, in its order.
    std::vector<BatchFileResult> files;
    /// Set when the selection held no file at all; nothing was run and nothing closed.
    std::optional<MessageBoxRequest> message;

    int count(BatchFileResult::Status status) const;
    bool anyFailed() const { return count(BatchFileResult::Status::Failed) > 0; }
    bool allWritten() const {
        return count(BatchFileResult::Status::Written) == static_cast<int>(files.size());
    }
    /// "3 written, 1 skipped, 2 failed."
    std::string countsText() const;
    /// A short text for the end of the run: the counts, then each file not written with its
    /// reason, one per line (empty when every file was written).
    std::string summary() const;
};

/// Hooks into the caller's window.
struct BatchCallbacks {
    /// After each file of the selection, with the picture as it was written (or read, when the
    /// write failed), handed over since the run needs it no more; the picture is empty when it
    /// was not read. Lets the editor show it without a copy.
    std::function<void(const BatchFileResult&, Image&&)> fileDone;
    /// Once at the end of a run that had a selection: closes the picture in the editor.
    std::function<void()> closePicture;
};

/// How many files of `selection` a run with `values` would replace by their own resized copy:
/// every name the run takes when "Overwrite original files" is on, else none.
std::size_t originalsReplaced(const std::vector<std::filesystem::path>& selection, const BatchValues& values);
/// The question asked before every run that replaces originals (Yes runs, No does not). The
/// switch is stored with the dialog's values, so without it one OK in a later session would
/// replace every original chosen.
std::string replaceOriginalsQuestion(std::size_t count);

/// Message and caption of the box shown for an empty selection.
inline constexpr const char* kEmptyBatchSelectionText =
    "You first need to select the files you would like to batch resize.";
inline constexpr const char* kEmptyBatchSelectionCaption = "Batch Resize";

/// Resizes, renames and converts the chosen files (the RESIZEBATCH routine). `selection` holds
/// the full paths the user chose; only names with a supported extension are processed, in
/// order. Each is read, resized by the batch size choice with the batch method, and written
/// by the batch naming rules (batchOutputFor) through writePicture, so an original is only
/// ever replaced by a complete, checked file. An output this run has already written is not
/// written again. A file that fails is reported and the run goes on. Progress advances once per accepted file. One picture is held at a time.
BatchReport runBatch(const ImageLibrary& library, const std::vector<std::filesystem::path>& selection,
                     const BatchValues& values, int jpegQuality, ProgressSink& progress,
                     const BatchCallbacks& callbacks = {});

}  // namespace orvantix::files
