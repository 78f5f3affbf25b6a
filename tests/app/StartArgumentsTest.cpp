// The tarvo executable's arguments: what goes to the toolkit, and the files after --add.
#include "app/StartArguments.h"

#include <gtest/gtest.h>

using namespace tarvo::app;

namespace {

// Builds an argv the way main receives it, ending in a null pointer, over the buffers of args;
// args is taken by value so those pointers stay valid until ParseStartArguments returns. The third
// argument is the folder that relative file names are resolved against.
TStartArguments parse(std::vector<std::string> args) {
  std::vector<char *> argv;
  for (std::string &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  return ParseStartArguments(int(args.size()), argv.data(), "/home/u/clips");
}

} // namespace

TEST(StartArguments, FilesAfterAddAreTakenAsTheyAreAndMadeAbsolute) {
  struct Case {
    std::vector<std::string> args;
    int toolkitArgc;
    bool add;
    std::vector<std::string> files;
  };
  // toolkitArgc counts the arguments before the first --add: the program name plus "-platform xcb"
  // gives 3. Everything after that --add is a file, even a name starting with a dash or a second
  // --add. Without --add, nothing is a file. Only "." segments and doubled slashes are removed;
  // ".." and every other byte of a name are kept.
  const Case cases[] = {
      {{"tarvo"}, 1, false, {}},
      {{"tarvo", "list.txt"}, 2, false, {}},
      {{"tarvo", "--add"}, 1, true, {}},
      {{"tarvo", "--add", "a.mp4", "/v/b.mkv"}, 1, true, {"/home/u/clips/a.mp4", "/v/b.mkv"}},
      {{"tarvo", "-platform", "xcb", "--add", "-reverse", "--add"},
       3,
       true,
       {"/home/u/clips/-reverse", "/home/u/clips/--add"}},
      {{"tarvo", "--add", "./x/./a\n\xff.mp4", "../up.avi", "//v//c.mp4"},
       1,
       true,
       {"/home/u/clips/x/a\n\xff.mp4", "/home/u/clips/../up.avi", "/v/c.mp4"}},
  };
  for (const Case &c : cases) {
    const TStartArguments parsed = parse(c.args);
    EXPECT_EQ(parsed.ToolkitArgc, c.toolkitArgc) << c.args.size();
    EXPECT_EQ(parsed.Add, c.add);
    EXPECT_EQ(parsed.Files, c.files);
  }
}
