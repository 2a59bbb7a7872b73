#pragma once

// The lines of the table that scripts/bench.sh prints: a case beside its
// floor, both measured in the same run, and the largest acceptable ratio.

#include <string>
#include <vector>

namespace velm::bench {

struct Comparison {
  std::string title;
  std::string measured;  // benchmark name of the case
  std::string floor;     // benchmark name of its floor
  std::string floorDoes;  // what the floor does, printed under the line
  double target = 1.0;
};

void addComparison(Comparison comparison);
const std::vector<Comparison>& comparisons();

// A benchmark whose counter "bytes" is printed as a figure without target.
void addFigure(std::string title, std::string benchmark);

}  // namespace velm::bench
