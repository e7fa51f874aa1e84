#pragma once
// Reading the settings file's elements: included only by the records' sources.
#include <boost/archive/xml_iarchive.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/tracking.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace Setting::Archive {

using Reader = boost::archive::xml_iarchive;

// A list whose count is above this is refused before any item is read.
inline constexpr std::uint32_t kMaxListItems = 4096;

// The archive checks an end tag by reading the expected name as far as the length of the
// name in the file, so a longer name in a malformed file would be read past the end of
// the expected one. While a file is read, each element's name is handed to the archive
// from a zero-padded buffer longer than the whole file; one buffer per nesting level.
class ElementNames {
public:
  explicit ElementNames(std::size_t fileSize);
  ~ElementNames();
  ElementNames(const ElementNames&) = delete;
  ElementNames& operator=(const ElementNames&) = delete;

  static ElementNames& Current();
  const char* Push(const char* name);
  void Pop() { --depth; }

private:
  std::size_t capacity;
  std::vector<std::vector<char>> buffers;
  std::size_t depth = 0;
  ElementNames* previous;
};

// One element's name for the archive, valid while the element is read.
class ElementName {
public:
  explicit ElementName(const char* name) : padded(ElementNames::Current().Push(name)) {}
  ~ElementName() { ElementNames::Current().Pop(); }
  ElementName(const ElementName&) = delete;
  ElementName& operator=(const ElementName&) = delete;
  const char* get() const { return padded; }

private:
  const char* padded;
};

// Every value in the file is read through its element's text; numbers and colours are
// converted afterwards, and the member is written only when the element was read whole.
void ReadText(Reader& archive, const char* name, std::string& text);
void ReadInteger(Reader& archive, const char* name, int& value);
void ReadUnsigned(Reader& archive, const char* name, std::uint32_t& value);
// Hexadecimal text read with "%x"; a text without a hexadecimal digit leaves the colour.
void ReadColour(Reader& archive, const char* name, std::uint32_t& colour);
// Reads `count` and, for archives newer than version 3, `item_version`.
std::uint32_t ReadCount(Reader& archive);

// The content of one element: a record's members, or a list's count and items.
template <class T>
struct Element {
  T& value;
  void serialize(Reader& archive, unsigned int version);
};

template <class T>
void Read(Reader& archive, const char* name, T& value) {
  Element<T> element{value};
  ElementName padded(name);
  archive >> boost::serialization::make_nvp(padded.get(), element);
}

template <class Record>
void ReadContent(Reader& archive, Record& record) {
  record.serialize(archive, 0);
}

// The list is sized by its count before any item is read, so that every item read
// before a fault keeps its values.
template <class Record>
void ReadContent(Reader& archive, std::vector<Record>& list) {
  list.resize(ReadCount(archive));
  for (Record& item : list) Read(archive, "item", item);
}

// A list of texts is kept only once it has been read whole.
void ReadContent(Reader& archive, std::vector<std::string>& texts);

template <class T>
void Element<T>::serialize(Reader& archive, unsigned int) {
  ReadContent(archive, value);
}

}  // namespace Setting::Archive

// Elements carry no class information the reader looks at and are never tracked.
namespace boost::serialization {

template <class T>
struct implementation_level_impl<const Setting::Archive::Element<T>> {
  typedef mpl::integral_c_tag tag;
  typedef mpl::int_<object_serializable> type;
  BOOST_STATIC_CONSTANT(int, value = type::value);
};

template <class T>
struct tracking_level<Setting::Archive::Element<T>> {
  typedef mpl::integral_c_tag tag;
  typedef mpl::int_<track_never> type;
  BOOST_STATIC_CONSTANT(int, value = type::value);
};

}  // namespace boost::serialization
