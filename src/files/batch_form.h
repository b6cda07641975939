#pragma once

#include "files/dialog_values.h"
#include "files/message_box_request.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantix::files {

/// The edit boxes of the Batch Processing dialog, numbered as their controls.
enum class BatchBox {
    CustomWidth = 1027,
    CustomHeight = 1028,
    SubfolderName = 1095,
    Prefix = 1096,
    Suffix = 1094,
};

inline constexpr std::array<BatchBox, 5> kBatchBoxes = {
    BatchBox::CustomWidth, BatchBox::CustomHeight, BatchBox::SubfolderName, BatchBox::Prefix,
    BatchBox::Suffix,
};

/// The four save options, numbered as their check boxes.
enum class BatchSaveOption {
    Overwrite = 1090,
    CreateSubfolder = 1091,
    UsePrefix = 1041,
    UseSuffix = 1093,
};

inline constexpr std::array<BatchSaveOption, 4> kBatchSaveOptions = {
    BatchSaveOption::Overwrite, BatchSaveOption::CreateSubfolder, BatchSaveOption::UsePrefix,
    BatchSaveOption::UseSuffix,
};

/// Caption of every message of the dialog.
inline constexpr const char* kBatchDialogCaption = "Batch Processing";
inline constexpr const char* kNoFilesSelectedText = "You should select files for resize first.";
inline constexpr const char* kNoSaveOptionText = "You should select at least one file save options.";

/// The Batch Processing dialog's logic, without widgets. It edits the batch values of the
/// program's dialog values in place (so what the dialog accepted lasts for the run, whether it
/// ends with OK or Cancel) and writes the dialog values file on OK, Cancel and Set to Default.
///
/// Every box always holds text that passed its check: refused text gives way, silently, to the
/// box's last accepted text. The widgets show what the queries say; they report what the user
/// does through the methods below and then show the form again.
class BatchForm {
public:
    /// Opens with the values as they are and no files chosen. "Overwrite original files" on
    /// clears the other three save options, as the dialog shows them. `values` must outlive the
    /// form.
    BatchForm(DialogValues& values, std::filesystem::path valuesFile);

    // ---- what the controls show ----------------------------------------------------------

    const std::string& text(BatchBox box) const;
    bool boxEnabled(BatchBox box) const;
    bool saveOptionChecked(BatchSaveOption option) const;
    bool fitChecked() const { return batch().sizeMode == 1; }
    bool percentChecked() const { return batch().sizeMode == 2; }
    bool presetsEnabled() const { return fitChecked(); }
    /// The checked size preset, 1 to 4 (1200 x 900, 800 x 600, 400 x 300, custom).
    int rectangleChoice() const { return batch().rectangleChoice; }
    bool sliderEnabled() const { return percentChecked(); }
    static constexpr int kSliderMinimum = 0;
    static constexpr int kSliderMaximum = 100;
    static constexpr int kSliderLineStep = 1;
    static constexpr int kSliderTickInterval = 5;
    int sliderPosition() const { return batch().percent; }
    /// 4 at 1 percent, so that paging from there lands on the ticks 5, 10, 15; else 5.
    int sliderPageStep() const { return batch().percent == 1 ? 4 : 5; }
    std::string percentText() const { return std::to_string(batch().percent); }
    bool fastChecked() const { return batch().method == 1; }
    bool betterQualityChecked() const { return batch().method == 2; }
    bool keepTypeChecked() const { return batch().destinationType == 0; }
    bool convertChecked() const { return batch().destinationType == 1; }
    bool convertListEnabled() const { return convertChecked(); }
    /// The entries of "Convert all files to", sorted: "*.BMP" ... "*.WMF".
    static std::span<const std::string> convertEntries();
    /// The entry equal to the convert-to pattern (blanks around it ignored); none otherwise.
    std::optional<std::size_t> convertSelection() const;
    /// The chosen files as the list shows them: one full path per line.
    const std::string& listText() const { return m_listText; }

    // ---- what the user does --------------------------------------------------------------

    /// The box's text became `text`. The custom width and height take 1 to 5 characters that
    /// are digits (commas are dropped: "1,200" is 1200) with a value other than 0; the
    /// subfolder name 1 to 255 characters, the prefix and suffix 1 to 10, none of them a
    /// folder separator or control character, stored without surrounding blanks.
    void edited(BatchBox box, std::string_view text);
    /// The check box was clicked: the option turns over. Overwrite on clears the other three;
    /// any of those on clears overwrite.
    void saveOptionClicked(BatchSaveOption option);
    /// "Fit to rectangle:" or "Percent from original size:" was clicked: that size mode, its
    /// box checked and the other cleared (a click on the checked box leaves it checked).
    void fitClicked();
    void percentClicked();
    /// Size preset 1 to 4.
    void presetChosen(int choice);
    /// 1 Fast, 2 Better Quality.
    void methodChosen(int method);
    void keepTypeChosen();
    void convertChosen();
    /// An entry of convertEntries() was selected.
    void convertEntryChosen(std::size_t entry);
    /// The slider moved to `position`; 0 becomes 1.
    void sliderMoved(int position);

    /// The files the user chose in the open dialog, in any order. They are kept in name order
    /// (letter case aside) and listed, however many there are. An empty choice changes nothing.
    void filesChosen(std::vector<std::filesystem::path> files);

    /// Set to Default: the default batch values everywhere, written to the file at once (with
    /// the Resize and Manual Balance records as they are). Nothing when written; else the
    /// message saying why not.
    std::optional<MessageBoxRequest> setToDefault();

    /// What pressing OK or Cancel came to.
    struct Closing {
        /// False: the dialog stays open (OK without files or without a save option).
        bool close = false;
        /// A refusal, or the file could not be written (the dialog then closes all the same:
        /// the values are kept for this run).
        std::optional<MessageBoxRequest> message;
    };
    /// OK: refused without files or without a save option; else the file is written and a run
    /// is requested.
    Closing accept();
    /// Cancel: the file is written with the values as they are; no run.
    Closing cancel();

    // ---- results -------------------------------------------------------------------------

    /// The chosen files, in name order.
    const std::vector<std::filesystem::path>& selection() const { return m_selection; }
    /// True once OK closed the dialog.
    bool runRequested() const { return m_runRequested; }
    const BatchValues& batch() const { return m_values.batch; }
    const std::filesystem::path& valuesFile() const { return m_file; }

private:
    BatchValues& values() { return m_values.batch; }
    std::string& shown(BatchBox box);
    /// The box's text from the values: numbers as plain integers, names without blanks.
    std::string valueText(BatchBox box) const;
    void showValues();
    bool anySaveOption() const;
    std::optional<MessageBoxRequest> notSaved(const FileOutcome& outcome) const;

    DialogValues& m_values;
    std::filesystem::path m_file;
    /// What each box shows, in the order of kBatchBoxes; each is also its last accepted text.
    std::array<std::string, kBatchBoxes.size()> m_texts;
    std::vector<std::filesystem::path> m_selection;
    std::string m_listText;
    bool m_runRequested = false;
};

}  // namespace orvantix::files
