#pragma once

namespace bombtrail {

// Loads every file, scene and level of the content folder set as the
// resources root, headless, prints each problem with its file, entry and field,
// and gives the exit status: 0 when none was found, 1 otherwise.
int CheckContent();

}  // namespace bombtrail
