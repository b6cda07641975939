#pragma once

namespace orvantix::shell {

/// The main window's command numbers: menu items, toolbar buttons and accelerators all send
/// these. The numbers also key the status-bar help texts and tooltips.
namespace command {
inline constexpr int kExit = 30001;
inline constexpr int kOpen = 30003;
inline constexpr int kSaveAs = 30005;
inline constexpr int kPrint = 30006;
inline constexpr int kCopy = 30010;
inline constexpr int kAbout = 30015;
inline constexpr int kOriginalSize = 30016;
inline constexpr int kFitToWindow = 30018;
inline constexpr int kAutoBalance = 30020;
inline constexpr int kResize = 30024;
inline constexpr int kRedEyeCorrection = 30025;
inline constexpr int kViewOriginalImage = 30032;
inline constexpr int kViewModifiedImage = 30033;
inline constexpr int kBlackAndWhite = 30034;
inline constexpr int kCrop = 30040;
inline constexpr int kSelect = 30041;
inline constexpr int kSettings = 30042;
inline constexpr int kPrintCustomSize = 30047;
inline constexpr int kPrint4x6 = 30048;
inline constexpr int kPrint3x5 = 30049;
inline constexpr int kRotateSelection = 30050;
inline constexpr int kRotateLeft = 30052;
inline constexpr int kRotateRight = 30053;
inline constexpr int kHelpTopics = 30057;
inline constexpr int kUndo = 30058;
inline constexpr int kRedo = 30059;
inline constexpr int kRevert = 30060;
inline constexpr int kClose = 30063;
inline constexpr int kAutoNoiseReduction = 30065;
inline constexpr int kPrevious = 30068;
inline constexpr int kNext = 30069;
inline constexpr int kManualBalance = 30070;
/// The Left and Right arrow keys; they are turned into Previous and Next at once.
inline constexpr int kPreviousKey = 30072;
inline constexpr int kNextKey = 30073;
inline constexpr int kBatchProcessing = 30075;
inline constexpr int kManualNoiseReduction = 30077;
inline constexpr int kMagnifyingGlass = 30078;
}  // namespace command

}  // namespace orvantix::shell
