// Pure placement decisions, reading the board and the companies they are given. The
// Window1 methods call these; tests, fuzzers and benchmarks call them directly.
#pragma once

#include "framework/Ref.h"
#include "model/Company.h"


namespace PlayRules {

using Companies = framework::Array<framework::Ref<Company>>;

// Play codes: 1 to 10 grows that company, 15 lone tile, 16 founds a company, 17 merges
// companies, 20 would merge two or more safe companies, 21 no company left to found.
enum : qint64 { kLone = 15, kFound = 16, kMerge = 17, kSafeMerger = 20, kNoCompanyLeft = 21 };

// The laid neighbours of a square in the order left, right, up, down; rows do not wrap.
// Returns their count and fills out[0..count-1].
int laidNeighbours(qint64 square, qint64 columns, const framework::Array<qint64> &built, qint64 out[4]);

qint64 checkValidPlay(qint64 square, qint64 columns, const framework::Array<qint64> &built,
                      const Companies &companies);

} // namespace PlayRules
