#pragma once

#include <memory>
#include <vector>

class ZavroLinesDataInfoModel;

// The line list as one shared object: the line-list screen marks the chosen line in the same
// records the home screen holds.
using ZavroLinesArray = std::vector<std::shared_ptr<ZavroLinesDataInfoModel>>;
