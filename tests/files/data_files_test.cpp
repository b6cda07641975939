/*
 * Tests reading, writing and start-up loading of the two fixed-layout text data files, the
 * configuration (Conf.Vlx) and the dialog values (Rmv.Vlx). Each test works in its own scratch
 * folder and checks the results byte for byte against default texts, or through round trips of
 * values. When a file is missing, damaged, huge or stands behind a link, start-up returns the
 * defaults and writes the default bytes in its place. A read-only or special file is never
 * replaced, and neither is a file whose values are only out of range. Such a file is left as it is
 * while the defaults serve the run.
 */
#include "files/configuration.h"
#include "files/data_folder.h"
#include "files/dialog_values.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvantix::files {

// Failures show the values as the file would hold them.
void PrintTo(const Configuration& configuration, std::ostream* out) {
    *out << formatConfiguration(configuration);
}

namespace {

namespace fs = std::filesystem;

// The configuration file as the defaults write it. Record one holds the stamp 30304 and the JPEG
// quality right-aligned in 3 bytes (" 95"), then the resolution in 6 ("300.00"), four suffixes
// each left-aligned in 5 bytes, and the match switch, custom print width and height in 3 bytes
// each. Record two holds the eleven placement numbers. Record one is 53 bytes with its newline, a
// length later cases cut at.
const std::string kDefaultConfiguration =
    "30304  95 300.00 _Opt  _3x5  _4x6  _Cust   0   9  12\n"
    "1 44 0 -1 -1 -1 -1 72 77 808 490\n";

// The dialog-values file as the defaults write it, in five records. Record one holds the stamp,
// the Resize dialog's three switches, two 5-byte sizes and a 3-byte percent. Record two holds the
// batch dialog's six matching values, its destination switch and a 30-byte pattern. Then come five
// balance switches, four batch switches, and the prefix (10 bytes), suffix (10 bytes) and
// subfolder name (255 bytes). Record one is 28 bytes with its newline.
const std::string kDefaultDialogValues = "30304 2 0 3   600   400 100\n"
                                         "2 1 3   600   400 100 0 " +
                                         std::string(25, ' ') + "*.JPG\n" +
                                         "1 0 0 0 0\n"
                                         "0 1 0 0\n"
                                         "SmallCopy_ " +
                                         std::string(4, ' ') + "_Small " + std::string(245, ' ') +
                                         "Small Copy\n";

// Google Test builds a new fixture for each test, so each test has its own scratch folder and data
// files.
class DataFilesTest : public ::testing::Test {
protected:
    test::ScratchFolder m_folder;
    fs::path configurationFile() const { return m_folder.path() / "Conf.Vlx"; }
    fs::path dialogValuesFile() const { return m_folder.path() / "Rmv.Vlx"; }
};

// Neither file exists yet, so each start-up load writes its defaults and reports that write
// through the FileOutcome it is handed.
TEST_F(DataFilesTest, StartingWithoutFilesWritesTheDefaultsByteForByte) {
    FileOutcome configurationWrite;
    FileOutcome dialogWrite;
    const DialogValues values = loadDialogValuesAtStartUp(dialogValuesFile(), &dialogWrite);
    const Configuration configuration =
        loadConfigurationAtStartUp(configurationFile(), &configurationWrite);
    EXPECT_TRUE(configurationWrite.ok()) << configurationWrite.error;
    EXPECT_TRUE(dialogWrite.ok()) << dialogWrite.error;

    EXPECT_EQ(test::readFile(configurationFile()), kDefaultConfiguration);
    EXPECT_EQ(test::readFile(dialogValuesFile()), kDefaultDialogValues);
    EXPECT_EQ(configuration, Configuration{});
    // The default texts shorter than their fields read back with their leading blanks.
    EXPECT_EQ(values.batch.prefix, "SmallCopy_");
    EXPECT_EQ(values.batch.suffix, "    _Small");
    EXPECT_EQ(values.batch.subfolderName, std::string(245, ' ') + "Small Copy");
    EXPECT_EQ(values.batch.convertToPattern, std::string(25, ' ') + "*.JPG");
    EXPECT_EQ(values.resize, ResizeDialogValues{});
    EXPECT_EQ(values.balance, ManualBalanceSwitches{});
}

TEST_F(DataFilesTest, DerivedValuesComeFromRecordOne) {
    Configuration configuration;
    // 25400 micrometres per inch over the default 300 dpi gives a dot of about 84.67 micrometres.
    EXPECT_DOUBLE_EQ(deriveSettings(configuration).dotSizeMicrometres, 25400.0 / 300.0);
    EXPECT_FALSE(deriveSettings(configuration).matchPrinterResolution);
    configuration.matchPrinterResolution = 1;
    EXPECT_TRUE(deriveSettings(configuration).matchPrinterResolution);
    configuration.matchPrinterResolution = 2;  // anything but 1 is off
    EXPECT_FALSE(deriveSettings(configuration).matchPrinterResolution);
}

TEST_F(DataFilesTest, NonDefaultValuesMakeARoundTrip) {
    Configuration configuration;
    configuration.jpegQuality = 7;
    configuration.printingResolution = 999.99;
    configuration.saveSuffix = "_x";  // held left-aligned, as the dialog stores it
    configuration.suffix3x5 = "";
    configuration.suffix4x6 = "abcde";
    configuration.customPrintSuffix = "  z  ";
    configuration.matchPrinterResolution = 1;
    configuration.customPrintWidth = 100;
    configuration.customPrintHeight = 1;
    configuration.placement = {3, 44, 2, -32000, -32000, -1, -1, 0, 0, 1920, 1080};
    // Texts shorter than 5 bytes are written with trailing blanks: "_x" becomes "_x   " and the
    // empty suffix becomes five blanks. "  z  " is kept as it is. Numbers are right-aligned, so
    // quality 7 is written "  7".
    ASSERT_TRUE(writeConfigurationFile(configurationFile(), configuration).ok());
    EXPECT_EQ(test::readFile(configurationFile()),
              "30304   7 999.99 _x          abcde   z     1 100   1\n"
              "3 44 2 -32000 -32000 -1 -1 0 0 1920 1080\n");
    // Reading returns the padded texts, so the expected values differ from the written ones only
    // in those two suffixes.
    Configuration expected = configuration;
    expected.saveSuffix = "_x   ";
    expected.suffix3x5 = "     ";
    EXPECT_EQ(readConfigurationFile(configurationFile()), expected);

    DialogValues values;
    // The values follow field order: method, size mode, rectangle, width, height, percent. 12345
    // fills the 5-byte width field.
    values.resize = {1, 2, 4, 12345, 1, 7};
    values.batch.method = 1;
    values.batch.sizeMode = 2;
    values.batch.rectangleChoice = 4;
    values.batch.customWidth = 99999;
    values.batch.customHeight = 5;
    values.batch.percent = 1;
    values.batch.destinationType = 1;
    values.batch.convertToPattern = "*.PNG";
    values.batch.overwrite = 1;
    values.batch.createSubfolder = 0;
    values.batch.usePrefix = 1;
    values.batch.useSuffix = 1;
    values.batch.prefix = "p";
    values.batch.suffix = "_s";
    // The field is counted in bytes, and the accented letters take more than one byte each, so the
    // padding below is computed from std::string::size.
    values.batch.subfolderName = "Fête d'été";
    values.balance = {0, 1, 0, 0, 1};
    ASSERT_TRUE(writeDialogValuesFile(dialogValuesFile(), values).ok());
    const std::string text = test::readFile(dialogValuesFile());
    // The pattern is written left-aligned in its 30 bytes, unlike the default, whose blanks come
    // first.
    EXPECT_EQ(text, "30304 1 2 4 12345     1   7\n"
                    "1 2 4 99999     5   1 1 *.PNG" +
                        std::string(25, ' ') +
                        "\n"
                        "0 1 0 0 1\n"
                        "1 0 1 1\n"
                        "p          _s         Fête d'été" +
                        std::string(255 - std::string("Fête d'été").size(), ' ') + "\n");
    const std::optional<DialogValues> read = readDialogValuesFile(dialogValuesFile());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->resize, values.resize);
    EXPECT_EQ(read->balance, values.balance);
    // The prefix reads back padded to its 10-byte field.
    EXPECT_EQ(read->batch.prefix, "p         ");
    EXPECT_EQ(formatDialogValues(*read), text);  // values read back write the same bytes
}

// The Resize and balance values passed in are written as given, while the batch values are
// replaced by their defaults. Percent 55 and the red switch survive; the batch percent 3 and
// suffix "_mine" come back as 100 and the default suffix. Turning black-and-white off and red on
// keeps exactly one channel on, a set the range checks accept.
TEST_F(DataFilesTest, SetToDefaultWritesTheBatchDefaultsButKeepsTheOtherDialogs) {
    DialogValues values;
    values.resize.percent = 55;
    values.balance.blackAndWhite = 0;
    values.balance.red = 1;
    values.batch.percent = 3;
    values.batch.suffix = "_mine";
    ASSERT_TRUE(writeDialogValuesFileWithDefaultBatch(dialogValuesFile(), values).ok());
    const std::optional<DialogValues> read = readDialogValuesFile(dialogValuesFile());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->resize.percent, 55);
    EXPECT_EQ(read->balance.red, 1);
    EXPECT_EQ(read->batch.percent, 100);
    EXPECT_EQ(read->batch.suffix, "    _Small");
}

TEST_F(DataFilesTest, StartUpKeepsTheRightStampAndReplacesAnyOther) {
    std::string stored = kDefaultConfiguration;
    // Bytes 7 and 8 of record one hold the quality "95". Under the right stamp the new value 50 is
    // read, and the file is left untouched.
    stored.replace(7, 2, "50");
    test::writeFile(configurationFile(), stored);
    EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()).jpegQuality, 50);
    EXPECT_EQ(test::readFile(configurationFile()), stored);

    // With the five-byte stamp changed to 30303, start-up discards the whole file, returns quality
    // 95 and rewrites the defaults.
    stored.replace(0, 5, "30303");
    test::writeFile(configurationFile(), stored);
    EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()).jpegQuality, 95);
    EXPECT_EQ(test::readFile(configurationFile()), kDefaultConfiguration);
}

TEST_F(DataFilesTest, DamagedOrEmptyFilesFallBackToTheDefaults) {
    struct Case {
        const char* name;
        std::string configuration;
        std::string dialogValues;
    };
    // In "letters in a number", substr(28) keeps every dialog record after the damaged first one.
    // Cutting the configuration at 60 bytes keeps the 53-byte record one and only the placement
    // numbers "1 44 0". Cutting the dialog values at 100 bytes ends just after record four, so
    // record five is missing.
    const Case cases[] = {
        {"empty", "", ""},
        {"letters in a number", "30304  9x 300.00 _Opt  _3x5  _4x6  _Cust   0   9  12\n1 44 0 -1 -1 -1 -1 72 77 808 490\n",
         "30304 2 0 3   6x0   400 100\n" + kDefaultDialogValues.substr(28)},
        {"too few placement values or records", kDefaultConfiguration.substr(0, 60),
         kDefaultDialogValues.substr(0, 100)},
        {"not text at all", std::string("\x89PNG\r\n\x1a\n", 8), std::string("\0\0\0", 3)},
    };
    for (const Case& c : cases) {
        // Failure messages then name the case being run.
        SCOPED_TRACE(c.name);
        test::writeFile(configurationFile(), c.configuration);
        test::writeFile(dialogValuesFile(), c.dialogValues);
        EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()), Configuration{});
        EXPECT_EQ(loadDialogValuesAtStartUp(dialogValuesFile()).batch.suffix, "    _Small");
        EXPECT_EQ(test::readFile(configurationFile()), kDefaultConfiguration);
        EXPECT_EQ(test::readFile(dialogValuesFile()), kDefaultDialogValues);
    }
}

// The records as written; the values out of their range that padding gives are the subject
// of ValuesOutOfTheirRangeTakeTheirDefaults.
TEST_F(DataFilesTest, ShortRecordsReadAsPaddedWithBlanks) {
    // Carriage returns from files written elsewhere are line ends, not field content.
    const std::optional<DialogValues> read =
        parseDialogValues("30304 1\r\n2 1 3   800\r\n1\r\n0 0 1\r\nab\r\n");
    // Record one carries only the method, so the resize fields after it read as blanks, that is 0.
    // In record two the width 800 is the last value given.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->resize.method, 1);
    EXPECT_EQ(read->resize.sizeMode, 0);
    EXPECT_EQ(read->resize.percent, 0);
    EXPECT_EQ(read->batch.customWidth, 800);
    EXPECT_EQ(read->batch.customHeight, 0);
    EXPECT_EQ(read->batch.convertToPattern, std::string(30, ' '));
    EXPECT_EQ(read->batch.usePrefix, 1);
    EXPECT_EQ(read->batch.prefix, "ab        ");
    EXPECT_EQ(read->batch.subfolderName, std::string(255, ' '));

    // Free-format placement values may be spread over lines with any blanks.
    const std::optional<Configuration> configuration = parseConfiguration(
        kDefaultConfiguration.substr(0, 53) + "  3\n 44 0\n\n-1 -1 -1 -1   1 2 3\n4");
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(configuration->placement, (WindowPlacement{3, 44, 0, -1, -1, -1, -1, 1, 2, 3, 4}));
    // A number field without a point holds two implied decimals.
    test::writeFile(configurationFile(),
                    "30304  95  30000\n1 44 0 -1 -1 -1 -1 72 77 808 490\n");
    EXPECT_DOUBLE_EQ(readConfigurationFile(configurationFile())->printingResolution, 300.0);
}

TEST_F(DataFilesTest, AFolderThatCannotBeWrittenNeverStopsStartUp) {
    // ReadOnlyFolder gives a folder named "locked" that cannot be written. The load still returns
    // the defaults, while the outcome fails and names that folder.
    test::ReadOnlyFolder readOnly(m_folder.path() / "locked", {});
    FileOutcome outcome;
    const DialogValues values = loadDialogValuesAtStartUp(readOnly.path() / "Rmv.Vlx", &outcome);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error.find("locked"), std::string::npos) << outcome.error;
    EXPECT_EQ(values.batch.suffix, "    _Small");
    EXPECT_EQ(loadConfigurationAtStartUp(readOnly.path() / "Conf.Vlx", &outcome), Configuration{});
    EXPECT_FALSE(outcome.ok());
}

// A data file the user made read-only stays as it is, damaged or not: the defaults serve the
// run instead.
TEST_F(DataFilesTest, AReadOnlyDamagedFileIsNotRewritten) {
    // The stamp 30303 makes this content damaged for both files, and mode 0444 makes them
    // read-only.
    const std::string damaged = "30303 2 0 3   600   400 100\n";
    for (const fs::path& file : {configurationFile(), dialogValuesFile()}) {
        test::writeFile(file, damaged);
        ::chmod(file.c_str(), 0444);
    }
    FileOutcome outcome;
    // Start-up uses the defaults and reports that the named file is read-only instead of replacing
    // it.
    EXPECT_EQ(loadConfigurationAtStartUp(configurationFile(), &outcome), Configuration{});
    EXPECT_NE(outcome.error.find("Conf.Vlx is read-only"), std::string::npos) << outcome.error;
    EXPECT_EQ(loadDialogValuesAtStartUp(dialogValuesFile(), &outcome).batch.suffix, "    _Small");
    EXPECT_NE(outcome.error.find("Rmv.Vlx is read-only"), std::string::npos) << outcome.error;
    // A direct write also fails. Afterwards both files still hold the damaged bytes and keep mode
    // 0444.
    EXPECT_FALSE(writeConfigurationFile(configurationFile(), Configuration{}).ok());
    for (const fs::path& file : {configurationFile(), dialogValuesFile()}) {
        EXPECT_EQ(test::readFile(file), damaged);
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444));
    }
}

// A FIFO or a device in a data file's place would stop start-up for ever when opened; it is
// taken as a damaged file: the defaults serve this run and the special file stays as it is.
TEST_F(DataFilesTest, SpecialFilesAreTakenAsDamagedAndNeverOpenedOrReplaced) {
    // FIFOs stand in the places of both data files.
    ASSERT_EQ(::mkfifo(configurationFile().c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dialogValuesFile().c_str(), 0644), 0);
    // childResultWithin gives the lambda a 10-second limit, so a blocking open fails this test
    // instead of hanging it. Each return code names the failed step, as the message below lists.
    const int result = test::childResultWithin(10, [this] {
        if (!(loadConfigurationAtStartUp(configurationFile()) == Configuration{})) return 1;
        if (loadDialogValuesAtStartUp(dialogValuesFile()).batch.suffix != "    _Small") return 2;
        // Both reads must return empty optionals for a FIFO.
        if (readConfigurationFile(configurationFile()) || readDialogValuesFile(dialogValuesFile()))
            return 3;
        if (writeConfigurationFile(configurationFile(), Configuration{}).ok()) return 4;
        if (writeDialogValuesFile(dialogValuesFile(), DialogValues{}).ok()) return 5;
        return 0;
    });
    EXPECT_EQ(result, 0) << "1, 2: not the defaults, 3: read, 4, 5: written, -14: waited";
    EXPECT_TRUE(fs::is_fifo(configurationFile()));
    EXPECT_TRUE(fs::is_fifo(dialogValuesFile()));
    // The folder holds only the two FIFOs, so no defaults file or other entry was put beside them.
    EXPECT_EQ(test::folderEntries(m_folder.path()), (std::vector<std::string>{"Conf.Vlx", "Rmv.Vlx"}));
}

// A data file's name that leads elsewhere (a link from an unpacked archive, or a hard link to
// another of the user's files) must never make start-up write over what it leads to: the
// program's own file takes the name's place, and the other file keeps its content.
TEST_F(DataFilesTest, ALinkInADataFilesPlaceIsReplacedAndWhatItLeadsToKept) {
    const fs::path elsewhere = m_folder.path() / "elsewhere";
    fs::create_directory(elsewhere);
    const std::string precious = "export PATH=$HOME/bin:$PATH\n";
    struct Case {
        const char* name;
        void (*place)(const fs::path& dataFile, const fs::path& userFile);
    };
    const Case cases[] = {
        {"symbolic link", [](const fs::path& d, const fs::path& u) { fs::create_symlink(u, d); }},
        {"relative link", [](const fs::path& d, const fs::path& u) {
             // A relative link's target is resolved from the link's own folder, so
             // "elsewhere/<name>" reaches the user file from the data file's place.
             fs::create_symlink(fs::path("elsewhere") / u.filename(), d);
         }},
        {"hard link", [](const fs::path& d, const fs::path& u) { fs::create_hard_link(u, d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path userConfiguration = elsewhere / (std::string(c.name) + ".conf");
        const fs::path userValues = elsewhere / (std::string(c.name) + ".values");
        test::writeFile(userConfiguration, precious);
        test::writeFile(userValues, precious);
        c.place(configurationFile(), userConfiguration);
        c.place(dialogValuesFile(), userValues);

        FileOutcome configurationWrite;
        FileOutcome valuesWrite;
        // The user's text is no valid configuration, so start-up gets the defaults and must
        // succeed in writing them.
        EXPECT_EQ(loadConfigurationAtStartUp(configurationFile(), &configurationWrite), Configuration{});
        loadDialogValuesAtStartUp(dialogValuesFile(), &valuesWrite);
        EXPECT_TRUE(configurationWrite.ok()) << configurationWrite.error;
        EXPECT_TRUE(valuesWrite.ok()) << valuesWrite.error;
        // Written and read again later through the name alone.
        Configuration changed;
        changed.jpegQuality = 80;
        ASSERT_TRUE(writeConfigurationFile(configurationFile(), changed).ok());
        EXPECT_EQ(readConfigurationFile(configurationFile())->jpegQuality, 80);

        // Both user files keep their text, and neither data name is a link any more.
        EXPECT_EQ(test::readFile(userConfiguration), precious);
        EXPECT_EQ(test::readFile(userValues), precious);
        EXPECT_FALSE(fs::is_symlink(configurationFile()));
        EXPECT_FALSE(fs::is_symlink(dialogValuesFile()));
        EXPECT_EQ(test::readFile(dialogValuesFile()), kDefaultDialogValues);
        // Removing both names lets the next case place its own kind of link.
        fs::remove(configurationFile());
        fs::remove(dialogValuesFile());
    }
}

// A huge data file (here 20 GB, sparse, so it costs no disk) is damaged: it is not read whole,
// which would exhaust the memory, and start-up goes on with the defaults written in its place.
TEST_F(DataFilesTest, AHugeDataFileIsDamagedAndNeverReadWhole) {
    for (const fs::path& file : {configurationFile(), dialogValuesFile()}) {
        test::writeFile(file, kDefaultConfiguration);
        // Each file is extended to 20 << 30 bytes, that is 20 GiB, with the configuration text at
        // its start.
        fs::resize_file(file, std::uintmax_t{20} << 30);
    }
    // One byte over the limit is as damaged as twenty gigabytes.
    const fs::path justOver = m_folder.path() / "just_over";
    // The text plus kLargestDataFile blanks exceeds the limit, so readConfigurationFile returns an
    // empty optional.
    test::writeFile(justOver, kDefaultConfiguration + std::string(kLargestDataFile, ' '));
    EXPECT_FALSE(readConfigurationFile(justOver));

    // Start-up treats both huge files as damaged and writes the defaults in their place.
    EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()), Configuration{});
    EXPECT_EQ(loadDialogValuesAtStartUp(dialogValuesFile()).batch.suffix, "    _Small");
    EXPECT_EQ(test::readFile(configurationFile()), kDefaultConfiguration);
    EXPECT_EQ(test::readFile(dialogValuesFile()), kDefaultDialogValues);
}

// A value no dialog could have stored (a damaged or hand-edited file) takes its default for
// the run; the file is left as it is until the program writes it anyway.
TEST_F(DataFilesTest, ValuesOutOfTheirRangeTakeTheirDefaults) {
    struct ConfigurationCase {
        const char* name;
        void (*damage)(Configuration&);
    };
    // Each case changes one default value, so that value alone is out of range. The default normal
    // rectangle is 72, 77, 808, 490 as left, top, right, bottom. Right 72 gives zero width, 73 and
    // 96 give 1 by 19, and 271 gives 199 wide. The last case spans the whole int range, a
    // difference no int can hold.
    const ConfigurationCase configurationCases[] = {
        {"JPEG quality 0 (a blank field)", [](Configuration& c) { c.jpegQuality = 0; }},
        {"JPEG quality 101", [](Configuration& c) { c.jpegQuality = 101; }},
        {"29.99 dpi", [](Configuration& c) { c.printingResolution = 29.99; }},
        {"no dpi", [](Configuration& c) { c.printingResolution = 0.0; }},
        {"a suffix with a folder separator", [](Configuration& c) { c.suffix3x5 = "_a/b "; }},
        {"a suffix with a control character", [](Configuration& c) { c.saveSuffix = "_\t   "; }},
        {"match switch 2", [](Configuration& c) { c.matchPrinterResolution = 2; }},
        {"custom print width 0", [](Configuration& c) { c.customPrintWidth = 0; }},
        {"custom print height -5", [](Configuration& c) { c.customPrintHeight = -5; }},
        {"placement right of left", [](Configuration& c) { c.placement.normalRight = 72; }},
        {"placement inverted",
         [](Configuration& c) { std::swap(c.placement.normalTop, c.placement.normalBottom); }},
        {"placement 1 x 19", [](Configuration& c) { c.placement.normalRight = 73; c.placement.normalBottom = 96; }},
        {"placement 199 wide", [](Configuration& c) { c.placement.normalRight = 271; }},
        {"placement from the largest to the smallest number",
         [](Configuration& c) { c.placement.normalLeft = 2147483647; c.placement.normalRight = -2147483647; }},
    };
    for (const ConfigurationCase& c : configurationCases) {
        SCOPED_TRACE(c.name);
        Configuration damaged;
        c.damage(damaged);
        // formatConfiguration lays the values out correctly, so only their range is wrong, and the
        // file must stay byte for byte as stored.
        const std::string stored = formatConfiguration(damaged);
        test::writeFile(configurationFile(), stored);
        EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()), Configuration{});
        EXPECT_EQ(test::readFile(configurationFile()), stored);
    }
    // 1000.0 still fits the 6-byte field but lies above 999.99, the highest resolution kept, so
    // the default 300 is used.
    test::writeFile(configurationFile(), "30304  95 1000.0 _Opt  _3x5  _4x6  _Cust   0   9  12\n"
                                         "1 44 0 -1 -1 -1 -1 72 77 808 490\n");
    EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()).printingResolution, 300.0);

    struct DialogCase {
        const char* name;
        void (*damage)(DialogValues&);
    };
    // The defaults have only the black-and-white channel on, so turning red on gives two channels
    // and turning black-and-white off gives none. "../" holds a separator, while the ten dots used
    // in the next test are kept.
    const DialogCase dialogCases[] = {
        {"resize method 3", [](DialogValues& v) { v.resize.method = 3; }},
        {"resize size mode 3", [](DialogValues& v) { v.resize.sizeMode = 3; }},
        {"resize rectangle 0", [](DialogValues& v) { v.resize.rectangleChoice = 0; }},
        {"resize width 0", [](DialogValues& v) { v.resize.customWidth = 0; }},
        {"resize height -1", [](DialogValues& v) { v.resize.customHeight = -1; }},
        {"resize percent 0", [](DialogValues& v) { v.resize.percent = 0; }},
        {"resize percent 101", [](DialogValues& v) { v.resize.percent = 101; }},
        {"batch method 0", [](DialogValues& v) { v.batch.method = 0; }},
        {"batch size mode 0 (exact size is the Resize dialog's)", [](DialogValues& v) { v.batch.sizeMode = 0; }},
        {"batch rectangle 5", [](DialogValues& v) { v.batch.rectangleChoice = 5; }},
        {"batch width -9999", [](DialogValues& v) { v.batch.customWidth = -9999; }},
        {"batch height 0", [](DialogValues& v) { v.batch.customHeight = 0; }},
        {"batch percent 0", [](DialogValues& v) { v.batch.percent = 0; }},
        {"destination 2", [](DialogValues& v) { v.batch.destinationType = 2; }},
        {"overwrite 2", [](DialogValues& v) { v.batch.overwrite = 2; }},
        {"subfolder switch 9", [](DialogValues& v) { v.batch.createSubfolder = 9; }},
        {"prefix switch 3", [](DialogValues& v) { v.batch.usePrefix = 3; }},
        {"suffix switch 4", [](DialogValues& v) { v.batch.useSuffix = 4; }},
        {"blank prefix", [](DialogValues& v) { v.batch.prefix = ""; }},
        {"prefix of NULs", [](DialogValues& v) { v.batch.prefix = std::string(10, '\0'); }},
        {"prefix leading elsewhere", [](DialogValues& v) { v.batch.prefix = "../"; }},
        {"blank suffix", [](DialogValues& v) { v.batch.suffix = "   "; }},
        {"blank subfolder name", [](DialogValues& v) { v.batch.subfolderName = ""; }},
        {"subfolder name with a separator", [](DialogValues& v) { v.batch.subfolderName = "a/b"; }},
        {"balance switch 2", [](DialogValues& v) { v.balance.showAll = 2; }},
        {"two channels on", [](DialogValues& v) { v.balance.red = 1; }},
        {"no channel on", [](DialogValues& v) { v.balance.blackAndWhite = 0; }},
    };
    for (const DialogCase& c : dialogCases) {
        SCOPED_TRACE(c.name);
        DialogValues damaged;
        c.damage(damaged);
        const std::string stored = formatDialogValues(damaged);
        test::writeFile(dialogValuesFile(), stored);
        // Compared as written, where a text fills its field whatever blanks it was read with.
        EXPECT_EQ(formatDialogValues(loadDialogValuesAtStartUp(dialogValuesFile())),
                  formatDialogValues(DialogValues{}));
        EXPECT_EQ(test::readFile(dialogValuesFile()), stored);
    }
}

// The ends of every range are values a dialog may store: they are kept.
TEST_F(DataFilesTest, ValuesAtTheEndsOfTheirRangeAreKept) {
    // Each pass stores values all at one end of their ranges and expects them back unchanged.
    for (const bool low : {true, false}) {
        SCOPED_TRACE(low ? "lowest" : "highest");
        Configuration configuration;
        configuration.jpegQuality = low ? 1 : 100;
        configuration.printingResolution = low ? 30.0 : 999.99;
        // An all-blank save suffix is kept here, whereas a blank batch prefix or suffix counts as
        // out of range.
        configuration.saveSuffix = low ? "     " : "~!@#$";
        configuration.matchPrinterResolution = low ? 0 : 1;
        configuration.customPrintWidth = low ? 1 : 999;
        configuration.customPrintHeight = low ? 1 : 999;
        // The low normal rectangle, -5000 to -4800 by -3000 to -2850, is 200 wide and 150 high,
        // one wider than the rejected 199-wide case.
        configuration.placement = {low ? 0 : 3, 44, 0, -1, -1, -1, -1, -5000, -3000, -4800, -2850};
        // The high rectangle runs from the origin to 7680 by 4320.
        if (!low) configuration.placement = {3, 44, 2, 0, 0, 0, 0, 0, 0, 7680, 4320};
        test::writeFile(configurationFile(), formatConfiguration(configuration));
        EXPECT_EQ(loadConfigurationAtStartUp(configurationFile()), configuration);

        DialogValues values;
        values.resize = {low ? 1 : 2, low ? 0 : 2, low ? 1 : 4, low ? 1 : 99999, low ? 1 : 99999,
                         low ? 1 : 100};
        values.batch.method = low ? 1 : 2;
        values.batch.sizeMode = low ? 1 : 2;
        values.batch.rectangleChoice = low ? 1 : 4;
        values.batch.customWidth = values.batch.customHeight = low ? 1 : 99999;
        values.batch.percent = low ? 1 : 100;
        values.batch.destinationType = low ? 0 : 1;
        values.batch.overwrite = low ? 0 : 1;
        values.batch.createSubfolder = values.batch.usePrefix = values.batch.useSuffix = low ? 0 : 1;
        values.batch.prefix = low ? "p         " : "..........";
        // "ê" takes two bytes, so these nine letters fill the 10-byte suffix field.
        values.batch.suffix = low ? "         s" : "_Fête    ";
        // 254 blanks and one letter is a subfolder name that is not blank; 255 letters fill the
        // whole field.
        values.batch.subfolderName = low ? std::string(254, ' ') + "x" : std::string(255, 'x');
        values.balance = low ? ManualBalanceSwitches{0, 0, 0, 1, 0} : ManualBalanceSwitches{0, 1, 0, 0, 1};
        test::writeFile(dialogValuesFile(), formatDialogValues(values));
        EXPECT_EQ(formatDialogValues(loadDialogValuesAtStartUp(dialogValuesFile())),
                  formatDialogValues(values));
    }
}

// The first write succeeds. After disk.fill() the second write fails, yet the file keeps its first
// bytes and stays the folder's only entry.
TEST_F(DataFilesTest, AFailedWriteLeavesTheOldFileAndNoLitter) {
    test::FullDisk disk(m_folder.path() / "disk");
    const fs::path file = disk.path() / "Rmv.Vlx";
    ASSERT_TRUE(writeDialogValuesFile(file, DialogValues{}).ok());
    const std::string before = test::readFile(file);
    disk.fill();
    DialogValues changed;
    changed.batch.percent = 42;
    EXPECT_FALSE(writeDialogValuesFile(file, changed).ok());
    disk.release();
    EXPECT_EQ(test::readFile(file), before);
    EXPECT_EQ(test::folderEntries(disk.path()), std::vector<std::string>{"Rmv.Vlx"});
}

}  // namespace
}  // namespace orvantix::files
