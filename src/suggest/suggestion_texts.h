#pragma once
// The words the suggestion list and the query field's context menu show, the same on every
// platform.

namespace sousuo::suggest {

/// The list box's accessible name.
inline constexpr const char* ListName = "搜索建议";
/// Beside a row that is one of the user's own past searches, and its accessible description.
inline constexpr const char* HistoryMark = "历史";
/// The context menu's check item: suggestions from the search engine on or off.
inline constexpr const char* RemoteItem = "从搜索引擎显示建议";
/// The context menu's item that forgets every past search.
inline constexpr const char* ClearHistoryItem = "清除搜索历史";

}  // namespace sousuo::suggest
