/*
 * Splits a video filter chain text into libavfilter graph parts and engine stage parts. Text is
 * cut by a splitter that respects quotes, escapes and brackets, and filter names are found by
 * stripping leading labels and everything from "=" or "[". Without any engine filter the whole
 * chain becomes one graph part. Otherwise each engine filter becomes a stage preceded by a format
 * filter, and runs of other filters are joined into graph parts between them.
 */
#include "engine/pipeline/FFFilterChain.h"

#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFVideoStage.h"

namespace tarvo {

namespace {

// Cuts text at top-level separators: quotes ('...'), backslash escapes and [labels] protect.
bool SplitTopLevel(const std::string &text, char separator, std::vector<std::string> &pieces) {
  // Escapes are copied together with the escaped character and never count as quotes, brackets or
  // separators. False on an open quote or unbalanced brackets, with pieces still filled. Example:
  // "a='x,y',b" gives "a='x,y'" and "b".
  std::string piece;
  bool quoted = false;
  int brackets = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      piece += c;
      piece += text[++i];
      continue;
    }
    if (c == '\'')
      quoted = !quoted;
    else if (!quoted && c == '[')
      ++brackets;
    else if (!quoted && c == ']')
      --brackets;
    if (!quoted && brackets == 0 && c == separator) {
      pieces.push_back(piece);
      piece.clear();
      continue;
    }
    piece += c;
  }
  pieces.push_back(piece);
  return !quoted && brackets == 0;
}

std::string Trim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The argument text as the filter sees it: quotes and escapes removed.
std::string Unquote(const std::string &text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size())
      plain += text[++i];
    else if (text[i] != '\'')
      plain += text[i];
  }
  return plain;
}

// The filter's name, without its labels ("[in]scale=2:2[out]" -> "scale").
std::string FilterName(const std::string &filter) {
  std::string text = Trim(filter);
  // Every leading label is stripped; an unclosed one leaves an empty name.
  while (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    text = close == std::string::npos ? "" : Trim(text.substr(close + 1));
  }
  return Trim(text.substr(0, text.find_first_of("=[")));
}

void AppendToGraph(std::vector<TFilterChainPart> &parts, const std::string &filter) {
  // A new graph part starts at the beginning or right after a stage; otherwise the filter joins
  // the last graph with a comma.
  if (parts.empty() || parts.back().IsStage)
    parts.push_back({});
  std::string &graph = parts.back().Graph;
  graph += graph.empty() ? filter : "," + filter;
}

} // namespace

bool SplitVideoFilterChain(const std::string &chain, std::vector<TFilterChainPart> &parts,
                           std::string &error) {
  parts.clear();
  std::vector<std::string> filters;
  if (!SplitTopLevel(chain, ',', filters)) {
    error = Format("Unbalanced quotes or brackets in filter chain: %s", chain.c_str());
    return false;
  }
  std::vector<std::string> chains;
  // These results go unchecked: the first split already showed that quotes and brackets balance,
  // whatever the separator.
  SplitTopLevel(chain, ';', chains);
  bool hasStage = false;
  for (const std::string &part : chains) {
    std::vector<std::string> chainFilters;
    SplitTopLevel(part, ',', chainFilters);
    for (const std::string &filter : chainFilters)
      hasStage = hasStage || IsEngineVideoFilter(FilterName(filter));
  }
  if (!hasStage) {
    parts.push_back({false, chain, "", ""});
    return true;
  }
  if (chains.size() > 1 || chain.find('[') != std::string::npos) {
    error = "The engine's filters rotate, nativehue and nativeeq can only be used in a simple "
            "filter chain without labels";
    return false;
  }
  for (const std::string &filter : filters) {
    const std::string text = Trim(filter);
    const size_t equals = text.find('=');
    const std::string name = FilterName(text);
    if (!IsEngineVideoFilter(name)) {
      AppendToGraph(parts, text);
      continue;
    }
    // The format filter is inserted only when the previous part is not a stage, so consecutive
    // stages share one conversion.
    if (parts.empty() || !parts.back().IsStage)
      AppendToGraph(parts, std::string("format=pix_fmts=") + VideoStagePixelFormats);
    // The arguments are everything after the first '=', trimmed and unquoted; a bare name gets
    // empty arguments.
    const std::string args =
        equals == std::string::npos ? "" : Unquote(Trim(text.substr(equals + 1)));
    parts.push_back({true, "", name, args});
  }
  return true;
}

} // namespace tarvo
