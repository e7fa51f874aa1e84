#pragma once

// The records name the archive they are read from without pulling in its headers.
namespace boost::archive {
class xml_iarchive;
}
