#pragma once
// Splits a -vf chain into libavfilter segments and the engine's own filter stages.
//
// "scale=320:240,nativehue=30:50,hflip" becomes: the graph "scale=320:240,format=pix_fmts=..."
// (the format filter hands the stage a pixel format it takes), the stage nativehue with "30:50",
// then the graph "hflip". A chain without engine filters stays one segment, untouched. The
// pipeline runs the parts in order, feeding each one's output frames to the next.

#include <string>
#include <vector>

namespace tarvo {

struct TFilterChainPart {
  bool IsStage = false;
  std::string Graph;                // libavfilter chain text, when !IsStage
  std::string StageName, StageArgs; // when IsStage
};

// False with the reason in error for a chain that cannot be split: an engine filter inside a
// graph of several chains (";") or with link labels, or unbalanced quotes or brackets.
bool SplitVideoFilterChain(const std::string &chain, std::vector<TFilterChainPart> &parts,
                           std::string &error);

} // namespace tarvo
