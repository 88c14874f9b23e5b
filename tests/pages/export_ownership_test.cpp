// What an export touches in a folder that holds the user's own files: only what it
// writes, and, of what an older export wrote there, only what that export's record lists.
// The real export-pages on real folders, with the names, links and records a user may
// have left there; and the messages a user meets when a target cannot be written.
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include "pages/files.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string export_pages = std::string(BIN_DIR) + "/export-pages";
const std::string frontend = std::string(BIN_DIR) + "/graphsheets";
const std::string record = ".graphsheets-export";

class ExportOwnership : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

void write_file_at(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::string error;
  ASSERT_TRUE(write_text_file(path.string(), text, error)) << error;
}

// Each entry of `folder` by name: a file's bytes, "-> TARGET" for a link, "/" for a folder.
std::map<std::string, std::string> contents_of(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_directory()) contents[name] = "/";
    else contents[name] = read_file(entry.path().string());
  }
  return contents;
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& [name, contents] : contents_of(folder)) names.insert(name);
  return names;
}

// The user's own files, some under the names of an export's: notes, scans numbered
// like pages, a link, and a stdout.txt of their own.
void add_users_files(const fs::path& folder) {
  write_file_at(folder / "stdout.txt", "my notes");
  write_file_at(folder / "notes.txt", "notes");
  for (const char* scan : {"page-03.png", "page-14.png", "page-00.png", "page-100.png"})
    write_file_at(folder / scan, std::string("scan ") + scan);
  fs::create_symlink("notes.txt", folder / "page-07.png");
}

// What the user left in `folder`, but `replaced`, is there as it was.
::testing::AssertionResult users_files_kept(const std::map<std::string, std::string>& before,
                                            const fs::path& folder,
                                            const std::set<std::string>& replaced = {}) {
  const std::map<std::string, std::string> now = contents_of(folder);
  for (const auto& [name, contents] : before) {
    if (replaced.count(name)) continue;
    const auto found = now.find(name);
    if (found == now.end()) return ::testing::AssertionFailure() << name << " was removed";
    if (found->second != contents)
      return ::testing::AssertionFailure() << name << " changed to \"" << found->second << "\"";
  }
  return ::testing::AssertionSuccess();
}

// export-pages PROGRAM TARGET, TARGET a name in `folder`, or "D" for the folder itself.
CommandResult export_into(const std::string& program, const std::string& target,
                          const fs::path& folder) {
  return run_command(
      {export_pages, program, target == "D" ? folder.string() : (folder / target).string()});
}

// A folder of the user's files, and one program, every program or a PDF exported into
// it with `graphsheets export`: the user's files stay as they were, beside what the
// export wrote. In an export of every program, a program folder that is a link to
// another folder is refused, and nothing is written or removed behind it.
TEST_F(ExportOwnership, AnExportLeavesTheUsersFilesAsTheyWere) {
  const struct {
    const char* what;
    const char* program;
    const char* target;                  // as typed in D, the user's folder
    const char* users;                   // the folder under D holding the user's files
    std::set<std::string> written;       // what the export adds there
    std::set<std::string> replaced;      // the user's files an export of this name writes
    bool census5_linked;                 // D/census5 a link to another folder
    int status;
  } cases[] = {
      {"census3 into the folder", "census3", ".", "", {"page-01.png", "page-02.png", "present.html", record}, {},
       false, 0},
      {"k6paths into the folder", "k6paths", ".", "", {"page-01.png", "present.html", record}, {},
       false, 0},
      {"census3 as a PDF in the folder", "census3", "census3.pdf", "", {"census3.pdf"}, {},
       false, 0},
      {"every program as a PDF in the folder", "all", "all.pdf", "", {"all.pdf"}, {}, false, 0},
      {"every program, the user's files in census3", "all", ".", "census3",
       {"page-01.png", "page-02.png", record}, {"stdout.txt"}, false, 0},
      {"every program, census5 a link elsewhere", "all", ".", "census3",
       {"page-01.png", "page-02.png", record}, {"stdout.txt"}, true, 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / ("case" + std::to_string(++n));
    const fs::path users = folder / c.users;
    add_users_files(users);
    const fs::path other = dir / ("other" + std::to_string(n));
    if (c.census5_linked) {
      write_file_at(other / "page-20.png", "someone else's page");
      fs::create_symlink(other, folder / "census5");
    }
    const std::map<std::string, std::string> before = contents_of(users);

    const CommandResult r =
        run_command({frontend, "export", c.program, c.target}, {.folder = folder.string()});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(users_files_kept(before, users, c.replaced));
    std::set<std::string> wanted = c.written;
    for (const auto& [name, contents] : before) wanted.insert(name);
    EXPECT_EQ(names_in(users), wanted);
    if (c.census5_linked) {
      EXPECT_EQ(names_in(other), std::set<std::string>{"page-20.png"});
      EXPECT_EQ(read_file((other / "page-20.png").string()), "someone else's page");
      ASSERT_FALSE(lines_of(r.err).empty());
      EXPECT_EQ(lines_of(r.err).back(),
                std::string("export-pages: cannot write pages into ./census5") +
                    ": it is a link to " + other.string() +
                    ", not a folder of the export's own; remove the link, or export into "
                    "another folder");
    }
  }
}

// A second export replaces what the first wrote and the user's files stay; the record
// is trusted only for names of the export's own forms, plain files, in its own folder.
TEST_F(ExportOwnership, ASecondExportRemovesOnlyWhatTheFirstRecorded) {
  const auto pages = [](int count, std::set<std::string> more) {
    for (int page = 1; page <= count; ++page) {
      char name[32];
      std::snprintf(name, sizeof name, "page-%02d.png", page);
      more.insert(name);
    }
    more.insert(record);
    return more;
  };

  // census5's thirteen pages, the user's files added, then census3's two.
  const fs::path one = dir / "one";
  ASSERT_EQ(run_command({export_pages, "census5", one}).status, 0);
  write_file_at(one / "page-20.png", "a scan");
  write_file_at(one / "stdout.txt", "my notes");
  ASSERT_EQ(run_command({export_pages, "census3", one}).status, 0);
  EXPECT_EQ(names_in(one), pages(2, {"page-20.png", "stdout.txt", "present.html"}));
  EXPECT_EQ(read_file((one / "stdout.txt").string()), "my notes");
  EXPECT_EQ(read_file((one / "page-20.png").string()), "a scan");

  // Every program, a program folder holding another program's export, every program again.
  const fs::path all = dir / "all";
  ASSERT_EQ(run_command({export_pages, "all", all}).status, 0);
  ASSERT_EQ(run_command({export_pages, "gridroutes", all / "census3"}).status, 0);
  // The stdout.txt that every program's export wrote there is recorded as the export's,
  // and the present.html one program's export wrote is every program's export's to remove.
  EXPECT_EQ(names_in(all / "census3"), pages(21, {"present.html"})) << "gridroutes over census3";
  write_file_at(all / "census3" / "page-30.png", "a scan");
  ASSERT_EQ(run_command({export_pages, "all", all}).status, 0);
  EXPECT_EQ(names_in(all / "census3"), pages(2, {"stdout.txt", "page-30.png"}));

  // A record edited by hand: only page-09.png, a plain file of the export's own form
  // beside the record, is the export's to remove.
  const fs::path edited = dir / "edited";
  ASSERT_EQ(run_command({export_pages, "census3", edited}).status, 0);
  write_file_at(dir / "victim.txt", "outside");
  write_file_at(edited / "sub" / "page-01.png", "below");
  write_file_at(edited / "notes.txt", "notes");
  write_file_at(edited / "page-1.png", "a scan");
  write_file_at(edited / "page-09.png", "recorded");
  write_file_at(dir / "keep.png", "behind a link");
  fs::create_symlink(dir / "keep.png", edited / "page-05.png");
  fs::create_directories(edited / "page-06.png");
  write_file_at(edited / record, "../victim.txt\nsub/page-01.png\n" + (dir / "victim.txt").string() +
                             "\nnotes.txt\n..\n.\npage-1.png\npage-05.png\npage-06.png\n"
                             "page-09.png\n\npage-01.png/\n");
  ASSERT_EQ(run_command({export_pages, "census3", edited}).status, 0);
  EXPECT_EQ(names_in(edited),
            pages(2, {"sub", "notes.txt", "page-1.png", "page-05.png", "page-06.png", "present.html"}));
  EXPECT_EQ(read_file((dir / "victim.txt").string()), "outside");
  EXPECT_EQ(read_file((edited / "sub" / "page-01.png").string()), "below");
  EXPECT_EQ(read_file((dir / "keep.png").string()), "behind a link");

  // A record that is a link is not read: what it leads to lists the user's scan.
  const fs::path linked = dir / "linked";
  write_file_at(linked / "page-03.png", "a scan");
  write_file_at(dir / "list", "page-03.png\n");
  fs::create_symlink(dir / "list", linked / record);
  ASSERT_EQ(run_command({export_pages, "census3", linked}).status, 0);
  EXPECT_EQ(names_in(linked), pages(2, {"page-03.png", "present.html"}));
  EXPECT_EQ(read_file((linked / "page-03.png").string()), "a scan");
  EXPECT_EQ(read_file((dir / "list").string()), "page-03.png\n");
}

// Any name the folder takes can be written, up to its 255 bytes: the temporary file has
// a short name of its own. One byte more is refused in one line, and leaves nothing.
TEST_F(ExportOwnership, AnyLegalNameCanBeWritten) {
  const struct {
    const char* what;
    std::size_t bytes;  // of the name in the scratch folder
    const char* suffix;
    int status;
    std::string error;  // the start of the one line on stderr, after the path
  } cases[] = {
      {"a PDF of 250 bytes", 250, ".pdf", 0, ""},
      {"a PDF of 255 bytes", 255, ".pdf", 0, ""},
      {"a folder of 250 bytes", 250, "", 0, ""},
      {"a folder of 255 bytes", 255, "", 0, ""},
      {"a PDF of 256 bytes", 256, ".pdf", 1, "cannot write "},
      {"a folder of 256 bytes", 256, "", 1, "cannot create the folder "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / c.what;
    fs::create_directories(folder);
    const std::string suffix = c.suffix;
    const fs::path target = folder / (std::string(c.bytes - suffix.size(), 'n') + suffix);
    const CommandResult r = run_command({export_pages, "census3", target});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.err, "export-pages: census3: 2 pages in " + target.string() + "\n");
      EXPECT_EQ(names_in(folder), std::set<std::string>{target.filename().string()});
      if (suffix.empty()) {
        EXPECT_EQ(names_in(target),
                  (std::set<std::string>{"page-01.png", "page-02.png", "present.html", record}));
      }
    } else {
      EXPECT_EQ(r.err, "export-pages: " + c.error + target.string() + ": File name too long\n");
      EXPECT_EQ(names_in(folder), std::set<std::string>{});
    }
  }
}

// The messages that quote a target: a link to nowhere named as such, and any control
// character in a path shown escaped, so that each stays one line.
TEST_F(ExportOwnership, MessagesSayWhatTheTargetIsOnOneLine) {
  write_file_at(dir / "file", "");
  fs::create_symlink(dir / "missing", dir / "dangling");
  const std::string d = dir.string();
  const std::string nowhere = ": it is a link to " + d + "/missing, a place that does not "
                              "exist; make that folder, or remove the link\n";
  const struct {
    const char* program;
    std::string target;  // a name in the scratch folder
    int status;
    std::string err;
  } cases[] = {
      {"census3", "dangling", 1, "export-pages: cannot write pages into " + d + "/dangling" + nowhere},
      {"all", "dangling", 1, "export-pages: cannot write pages into " + d + "/dangling" + nowhere},
      {"census3", "dangling/pages", 1,
       "export-pages: cannot write pages into " + d + "/dangling/pages: " + d +
           "/dangling is a link to " + d + "/missing, a place that does not exist; make that "
           "folder, or remove the link\n"},
      {"census3", "a\nb", 0, "export-pages: census3: 2 pages in " + d + "/a\\nb\n"},
      {"census3", "tab\there\\.pdf", 0, "export-pages: census3: 2 pages in " + d + "/tab\\there\\\\.pdf\n"},
      {"census3", "file/\x1b[31mred", 1,
       "export-pages: cannot create the folder " + d + "/file/\\x1b[31mred: Not a directory\n"},
      {"census3", "file/\x7f.pdf", 1,
       "export-pages: cannot write " + d + "/file/\\x7f.pdf: Not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.target));
    const CommandResult r = export_into(c.program, c.target, dir);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
