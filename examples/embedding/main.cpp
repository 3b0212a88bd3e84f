// Hands numbers of its own to the statistics object, and takes the result back.

#include <iostream>

#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"

int main() {
  kavolt::core::Core core;
  kavolt::core::Dataset& heights = *core.Datasets().Create("Heights");
  for (double height : {1.62, 1.75, 1.81, 1.70}) heights.SetNumber(heights.Rows().end, height);

  core.Script().Run("stat.ds.data$ = Heights; stat.ds()");
  std::cout << "mean " << core.Objects().Number("stat.ds.mean") << '\n';
}
