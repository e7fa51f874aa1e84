#pragma once
#include <string>

// Lets a test see every name the game asks its content for: a file below a content folder,
// a child of a layout, a statement on a database, a row asked for by the values bound to a
// statement (the statement as the database expands them, in UTF-8). No recorder is set
// while the game runs, so a lookup costs one test of a pointer.
namespace Utility {

enum class ContentKind { File, LayoutChild, Statement, Row };

// Called on whichever thread looks the name up; `found` tells whether the content was there.
using ContentRecorder = void (*)(ContentKind kind, const std::string& name, bool found);

inline ContentRecorder contentRecorder = nullptr;

inline bool RecordingContentLookups() { return contentRecorder != nullptr; }

inline void RecordContentLookup(ContentKind kind, const std::string& name, bool found) {
  if (contentRecorder) contentRecorder(kind, name, found);
}

}  // namespace Utility
