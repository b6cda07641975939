// The convert and batch commands of orvantix-cli, run as the user runs them.
#include "files/dialog_values.h"
#include "files/picture_writer.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;

// Holds the exit code of a finished command, or -1 when it did not exit normally.
struct CommandRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// Wraps text in single quotes for the shell and turns each quote inside it into '\'' (close,
// escaped quote, reopen). For example, it's becomes 'it'\''s', and names such as "Small Copy"
// reach the program as one argument.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

class CliCommandsTest : public ::testing::Test {
protected:
    // Runs the built orvantix-cli through the shell from inside the scratch folder, so relative
    // names in the arguments and outputs such as "Small Copy/a.jpg" resolve there.
    CommandRun run(const std::vector<std::string>& arguments) {
        // A command that waits for ever is stopped (status 124) instead of the tests.
        // The data files go to the desktop's settings folder, here one inside the scratch folder.
        std::string command = "cd " + quoted(m_folder.path().string()) +
                              " && XDG_CONFIG_HOME=" + quoted((m_folder.path() / "config").string()) + " timeout 20 " +
                              quoted(std::string(ORVANTIX_BIN_DIR) + "/orvantix-cli");
        for (const std::string& argument : arguments) command += " " + quoted(argument);
        // Sends standard error into the pipe as well, so failure messages can be searched in
        // output.
        command += " 2>&1";
        CommandRun result;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        // Reads until fread returns 0, which happens once the command has ended and closed its
        // output.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.output.append(buffer, n);
        const int status = ::pclose(pipe);
        // A command killed by a signal gets -1, so it can never pass for one of the expected codes
        // 0, 1 or 2.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // Creates config/orvantix before each test, so writeDialogValuesFile can place a values file
    // there before the first command runs. dataFile("") names that folder itself.
    void SetUp() override { fs::create_directories(dataFile("")); }

    fs::path inFolder(const std::string& name) const { return m_folder.path() / name; }
    fs::path dataFile(const std::string& name) const { return m_folder.path() / "config" / "orvantix" / name; }

    test::ScratchFolder m_folder;
    const ImageLibrary& m_library = test::library();
};

// Compares each command's output byte for byte with writePicture at the same type and quality.
// "out.PBM" and "out.jpeg" show that the type comes from the extension in either case. Quality 95
// is never passed, so the command's default must write what quality 95 writes.
TEST_F(CliCommandsTest, ConvertWritesWhatSaveAsWrites) {
    const Image picture = test::gradient(64, 48);
    ASSERT_TRUE(writePicture(m_library, picture, IFL_TYPE_BMP, inFolder("in.bmp"), 95).ok());
    struct Case {
        const char* output;
        int type;
        int quality;
    };
    const Case cases[] = {{"out.gif", IFL_TYPE_GIF, 95}, {"out.PBM", IFL_TYPE_PBM, 95},
                          {"out.png", IFL_TYPE_PNG, 95}, {"out.jpeg", IFL_TYPE_JPEG, 95},
                          {"low.jpg", IFL_TYPE_JPEG, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        std::vector<std::string> arguments = {"convert", "in.bmp", c.output};
        if (c.quality != 95) arguments.insert(arguments.end(), {"--quality", std::to_string(c.quality)});
        const CommandRun converted = run(arguments);
        ASSERT_EQ(converted.status, 0) << converted.output;
        // The same "direct" file is rewritten in every case, so the comparison always sees the
        // current case's bytes.
        ASSERT_TRUE(writePicture(m_library, picture, c.type, inFolder("direct"), c.quality).ok());
        EXPECT_TRUE(test::readFile(inFolder(c.output)) == test::readFile(inFolder("direct")));
    }
}

// Failures tied to a file exit with 1; usage errors exit with 2, such as an output type the
// command cannot write (x.pcd), a missing output name, quality 0 or an unknown option. Each
// message must contain the text in named.
TEST_F(CliCommandsTest, ConvertFailuresNameTheFileAndSetTheStatus) {
    test::writeFile(inFolder("text.png"), "not a picture");
    ASSERT_TRUE(writePicture(m_library, test::gradient(8, 8), IFL_TYPE_PNG, inFolder("ok.png"), 95).ok());
    test::writeFile(inFolder("locked.bmp"), "old");
    ::chmod(inFolder("locked.bmp").c_str(), 0444);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* named;
    };
    const Case cases[] = {
        {{"convert", "missing.png", "x.bmp"}, 1, "missing.png"},
        {{"convert", "text.png", "x.bmp"}, 1, "text.png"},
        {{"convert", "ok.png", "no/such/folder/x.bmp"}, 1, "no/such/folder"},
        {{"convert", "ok.png", "locked.bmp"}, 1, "locked.bmp is read-only"},
        {{"convert", "ok.png", "x.pcd"}, 2, "x.pcd"},
        {{"convert", "ok.png"}, 2, "Usage"},
        {{"convert", "ok.png", "x.jpg", "--quality", "0"}, 2, "--quality"},
        {{"convert", "ok.png", "x.jpg", "--sharpen"}, 2, "--sharpen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CommandRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
    }
    // Neither the missing input nor the text file produced x.bmp, so a failed read writes no
    // output.
    EXPECT_FALSE(fs::exists(inFolder("x.bmp")));
    // The read-only target keeps its old content, even though the input read correctly.
    EXPECT_EQ(test::readFile(inFolder("locked.bmp")), "old");
}

TEST_F(CliCommandsTest, BatchUsesTheStoredValuesAndReportsEachFile) {
    ASSERT_TRUE(writePicture(m_library, test::gradient(800, 400), IFL_TYPE_JPEG, inFolder("a.jpg"), 95).ok());
    test::writeFile(inFolder("b.png"), "not a picture");

    // No values file yet: it is made with the defaults (subfolder "Small Copy", 400 x 300).
    CommandRun result = run({"batch", "a.jpg", "b.png", "c.txt"});
    // Status 1 because b.png fails, although a.jpg is still copied and c.txt is only skipped for
    // its extension.
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Small Copy/a.jpg\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("b.png"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("skipped: c.txt"), std::string::npos) << result.output;
    // The values file made on the first run holds exactly the formatted defaults.
    EXPECT_EQ(test::readFile(dataFile("Rmv.Vlx")), formatDialogValuesWithDefaultBatch(DialogValues{}));
    EXPECT_TRUE(fs::exists(dataFile("Conf.Vlx")));

    DialogValues values;
    values.batch.createSubfolder = 0;
    values.batch.useSuffix = 1;
    values.batch.suffix = "_half";
    // Size mode 2 at 50 percent halves the 800 x 400 picture, which is why info reports type 3 at
    // 400x200.
    values.batch.sizeMode = 2;
    values.batch.percent = 50;
    ASSERT_TRUE(writeDialogValuesFile(dataFile("Rmv.Vlx"), values).ok());
    result = run({"batch", "a.jpg"});
    EXPECT_EQ(result.status, 0) << result.output;
    // On success the output is exactly the copy's path relative to the working folder, with
    // nothing else.
    EXPECT_EQ(result.output, "a_half.jpg\n");
    const CommandRun info = run({"info", "a_half.jpg"});
    EXPECT_EQ(info.output, "3 400x200\n");

    // Subfolder, suffix, prefix and overwrite are now all off; the batch refuses to run with
    // status 2.
    values.batch.useSuffix = 0;  // no save option at all: refused, nothing overwritten
    ASSERT_TRUE(writeDialogValuesFile(dataFile("Rmv.Vlx"), values).ok());
    result = run({"batch", "a.jpg"});
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.output.find("You should select at least one file save options."),
              std::string::npos);
    // Batch with no file names at all is a usage error.
    EXPECT_EQ(run({"batch"}).status, 2);
}

// A batch that refuses to run writes nothing: no copies, and no data files either, neither
// missing ones made with the defaults nor a rewrite of the values file that stopped it.
TEST_F(CliCommandsTest, ABatchThatDoesNotRunLeavesTheFolderAsItWas) {
    ASSERT_TRUE(writePicture(m_library, test::gradient(80, 40), IFL_TYPE_JPEG, inFolder("a.jpg"), 95).ok());
    DialogValues noSaveOption;
    noSaveOption.batch.createSubfolder = 0;
    struct Case {
        std::vector<std::string> arguments;
        bool valuesWithoutSaveOption;
        int status;
        const char* named;
    };
    const Case cases[] = {
        {{"batch"}, false, 2, "Usage"},
        {{"batch", "a.jpg", "--overwrite"}, false, 2, "unknown option '--overwrite'"},
        {{"batch", "missing.jpg", "gone.png"}, false, 1, "gone.png: no such file"},
        {{"batch", "a.jpg"}, true, 2, "You should select at least one file save options."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // Both data files are removed first, so a batch that did run would recreate them with the
        // defaults and the snapshots would show it.
        fs::remove(dataFile("Rmv.Vlx"));
        fs::remove(dataFile("Conf.Vlx"));
        if (c.valuesWithoutSaveOption) {
            ASSERT_TRUE(writeDialogValuesFile(dataFile("Rmv.Vlx"), noSaveOption).ok());
        }
        // Snapshots the working folder, the data folder and, where one was written, the values
        // file, so the checks below can prove that nothing was created, removed or rewritten.
        const std::vector<std::string> before = test::folderEntries(m_folder.path());
        const std::vector<std::string> dataBefore = test::folderEntries(dataFile(""));
        const std::string valuesBefore = c.valuesWithoutSaveOption ? test::readFile(dataFile("Rmv.Vlx")) : "";

        const CommandRun result = run(c.arguments);

        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
        EXPECT_EQ(test::folderEntries(m_folder.path()), before);
        EXPECT_EQ(test::folderEntries(dataFile("")), dataBefore);
        if (c.valuesWithoutSaveOption) {
            EXPECT_EQ(test::readFile(dataFile("Rmv.Vlx")), valuesBefore);
        }
    }
    // A name that is there runs the batch, which makes the data files it reads.
    fs::remove(dataFile("Rmv.Vlx"));
    // Status 1 comes from the missing name, while a.jpg is still copied into the default
    // subfolder.
    EXPECT_EQ(run({"batch", "a.jpg", "missing.jpg"}).status, 1);
    EXPECT_TRUE(fs::exists(inFolder("Small Copy/a.jpg")));
    EXPECT_TRUE(fs::exists(dataFile("Conf.Vlx")));
}

// Started in a photo folder, the batch keeps its data files in the desktop's settings folder, or
// in the one --data-folder names, and puts nothing but its copies among the photos.
TEST_F(CliCommandsTest, BatchKeepsItsDataFilesOutOfTheWorkingDirectory) {
    // The data folder comes either from the desktop's settings folder or from --data-folder. The
    // option may be a separate argument, where a relative path resolves against the working
    // folder, or it may be joined with "=".
    ASSERT_TRUE(writePicture(m_library, test::gradient(80, 40), IFL_TYPE_JPEG, inFolder("a.jpg"), 95).ok());
    struct Case {
        std::vector<std::string> arguments;
        fs::path dataFolder;
    };
    const Case cases[] = {
        {{"batch", "a.jpg"}, dataFile("")},
        {{"batch", "--data-folder", "elsewhere/settings", "a.jpg"}, inFolder("elsewhere/settings")},
        {{"batch", "a.jpg", "--data-folder=" + inFolder("named").string()}, inFolder("named")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataFolder.string());
        // Each case starts with no data folder and no copies, so both files found afterwards were
        // made by that run.
        fs::remove_all(dataFile(""));
        fs::remove_all(inFolder("Small Copy"));
        const CommandRun result = run(c.arguments);
        EXPECT_EQ(result.status, 0) << result.output;
        // The data folder must hold exactly the two data files and nothing else.
        EXPECT_EQ(test::folderEntries(c.dataFolder), (std::vector<std::string>{"Conf.Vlx", "Rmv.Vlx"}));
        EXPECT_FALSE(fs::exists(inFolder("Conf.Vlx")));
        EXPECT_FALSE(fs::exists(inFolder("Rmv.Vlx")));
        EXPECT_TRUE(fs::exists(inFolder("Small Copy/a.jpg")));
    }
    // The last case used --data-folder after the loop had removed the default folder, so that
    // option left the settings folder untouched.
    EXPECT_FALSE(fs::exists(dataFile("")));
}

// The editor asks before every run that replaces originals; a script cannot be asked, so the
// switch stored by some earlier dialog replaces nothing until the command line says so too.
TEST_F(CliCommandsTest, StoredOverwriteReplacesOriginalsOnlyWithTheOption) {
    ASSERT_TRUE(writePicture(m_library, test::gradient(800, 400), IFL_TYPE_JPEG, inFolder("a.jpg"), 95).ok());
    ASSERT_TRUE(writePicture(m_library, test::gradient(800, 400), IFL_TYPE_PNG, inFolder("b.png"), 95).ok());
    const std::string original = test::readFile(inFolder("a.jpg"));
    DialogValues values;
    values.batch.overwrite = 1;
    values.batch.createSubfolder = 0;
    ASSERT_TRUE(writeDialogValuesFile(dataFile("Rmv.Vlx"), values).ok());
    const std::vector<std::string> before = test::folderEntries(m_folder.path());

    // Without --replace-originals the run stops with status 2, counts both originals it would have
    // replaced, and leaves the folder as it was.
    CommandRun result = run({"batch", "a.jpg", "b.png"});
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.output.find("would replace 2 original files"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--replace-originals"), std::string::npos) << result.output;
    EXPECT_TRUE(test::readFile(inFolder("a.jpg")) == original);
    EXPECT_EQ(test::folderEntries(m_folder.path()), before);

    result = run({"batch", "--replace-originals", "a.jpg", "b.png"});
    EXPECT_EQ(result.status, 0) << result.output;
    // With the option both originals are replaced in place. 800 x 400 fitted into the default 400
    // x 300 halves to 400x200, and each keeps its own type (3 and 4).
    EXPECT_EQ(run({"info", "a.jpg"}).output, "3 400x200\n");
    EXPECT_EQ(run({"info", "b.png"}).output, "4 400x200\n");
}

TEST_F(CliCommandsTest, BatchLeavesAnOriginalThatItsCopyWouldReplace) {
    ASSERT_TRUE(writePicture(m_library, test::gradient(800, 400), IFL_TYPE_JPEG, inFolder("a.jpg"), 95).ok());
    const std::string original = test::readFile(inFolder("a.jpg"));
    // The default subfolder "Small Copy" leads back to the pictures' own folder.
    fs::create_directory_symlink(".", inFolder("Small Copy"));
    // The batch skips a.jpg instead of writing over it: status 1, and the summary counts one
    // skipped file.
    const CommandRun result = run({"batch", "a.jpg"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("skipped: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("original"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("0 written, 1 skipped, 0 failed."), std::string::npos)
        << result.output;
    EXPECT_TRUE(test::readFile(inFolder("a.jpg")) == original);
}

// Damaged values in the data files do not reach the pictures: a blank JPEG quality does not
// write quality 1, and a values file cut short does not name the copies like their originals.
TEST_F(CliCommandsTest, DamagedDataFilesGiveTheBatchItsDefaults) {
    ASSERT_TRUE(writePicture(m_library, test::noise(800, 400), IFL_TYPE_JPEG, inFolder("a.jpg"), 95).ok());
    const std::string original = test::readFile(inFolder("a.jpg"));
    // The first run creates both data files with the defaults and keeps a reference copy that the
    // damaged files must reproduce.
    ASSERT_EQ(run({"batch", "a.jpg"}).status, 0);
    const std::string withDefaults = test::readFile(inFolder("Small Copy/a.jpg"));
    fs::remove_all(inFolder("Small Copy"));

    std::string configuration = test::readFile(dataFile("Conf.Vlx"));
    // Blanks three characters of Conf.Vlx in place, so the file keeps its length.
    configuration.replace(6, 3, "   ");
    test::writeFile(dataFile("Conf.Vlx"), configuration);
    std::string values = test::readFile(dataFile("Rmv.Vlx"));
    // Keeps the newline before the last line plus the next 10 characters, so the file ends partway
    // through that line.
    values.resize(values.rfind('\n', values.size() - 2) + 11);  // record 5: the prefix only
    test::writeFile(dataFile("Rmv.Vlx"), values);

    const CommandRun result = run({"batch", "a.jpg"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "Small Copy/a.jpg\n");
    // The copy has the same bytes as the one made with intact data files, and the damaged files
    // below are left exactly as the test wrote them.
    EXPECT_TRUE(test::readFile(inFolder("Small Copy/a.jpg")) == withDefaults);
    EXPECT_TRUE(test::readFile(inFolder("a.jpg")) == original);
    EXPECT_EQ(test::readFile(dataFile("Conf.Vlx")), configuration);
    EXPECT_EQ(test::readFile(dataFile("Rmv.Vlx")), values);
}

// A FIFO named like a picture would block every command that opened it; none opens it, and
// none replaces it with a file. Data files that are FIFOs leave the batch to its defaults.
TEST_F(CliCommandsTest, SpecialFilesAreRefusedWithoutWaiting) {
    ASSERT_TRUE(writePicture(m_library, test::gradient(800, 400), IFL_TYPE_PNG, inFolder("ok.png"), 95).ok());
    const std::vector<fs::path> fifos = {inFolder("f.jpg"), inFolder("pipe.bmp"), dataFile("Rmv.Vlx"),
                                         dataFile("Conf.Vlx")};
    // Makes FIFOs for two picture names and for both data files, so every command in the cases
    // meets at least one of them.
    for (const fs::path& fifo : fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << fifo;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* named;
    };
    const Case cases[] = {
        {{"info", "f.jpg"}, 1, "f.jpg: cannot open f.jpg: it is not a picture file"},
        {{"convert", "f.jpg", "out.bmp"}, 1, "it is not a picture file"},
        {{"convert", "ok.png", "pipe.bmp"}, 1, "pipe.bmp is not a regular file"},
        {{"batch", "f.jpg", "ok.png"}, 1, "it is not a picture file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        // If a command opened a FIFO and waited, timeout would end it with 124 rather than the
        // expected 1.
        const CommandRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
    }
    // Despite the FIFO data files, the batch copied ok.png with the defaults: 800 x 400 fitted
    // into 400 x 300 gives 400x200.
    EXPECT_EQ(run({"info", "Small Copy/ok.png"}).output, "4 400x200\n");
    // Every FIFO is still a FIFO, so none of them was replaced by a regular file.
    for (const fs::path& fifo : fifos) EXPECT_TRUE(fs::is_fifo(fifo)) << fifo;
    EXPECT_FALSE(fs::exists(inFolder("out.bmp")));
}

}  // namespace
}  // namespace orvantix::files
