#ifndef TESSARO_TEST_SCENEFILES_H
#define TESSARO_TEST_SCENEFILES_H
// The scene files of the tree (examples, seeds, kept regressions), found on disk.

#include <string>
#include <vector>

// Appends to `out` the files under `dir` (recursively) ending in `suffix`, then sorts `out`.
void listFiles(const std::string& dir, const std::string& suffix, std::vector<std::string>& out);

#endif
