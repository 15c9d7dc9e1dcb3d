/*
 * Walks a directory tree depth first and gathers matching paths into one shared, sorted list.
 */
#include "SceneFiles.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

// The files under `dir` (recursively) ending in `suffix`, sorted.
void listFiles(const std::string& dir, const std::string& suffix, std::vector<std::string>& out)
{
  DIR* d = opendir(dir.c_str());
  if (!d)
    return;
  // A directory that can't be opened adds nothing.
  while (const dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    const std::string path = dir + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
      continue;
    // The name must be longer than the suffix, so a file called just ".iv" doesn't match ".iv".
    if (S_ISDIR(info.st_mode))
      listFiles(path, suffix, out);
    else if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(path);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
}
