// Reads a help file written by the help compiler back with a reader of its
// own (directory, |SYSTEM, the |TOPIC chain across blocks, |CONTEXT by hash,
// the keyword tree) and finds everything of the source in it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <tuple>
#include <type_traits>
#include <sstream>
#include <string>
#include <vector>

#include "tools/helpc/help_source.h"
#include "tools/helpc/hlp_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian reads. The top byte is widened to uint32_t before the shift, so a byte of 0x80 or
// more does not shift into the sign of an int.
uint32_t U32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// Reads up to the first NUL at or after the offset.
std::string Strz(const Bytes& b, size_t at) { return std::string(reinterpret_cast<const char*>(&b[at])); }

// The records of a one-page B+ tree, read by a function that gives the
// record at an offset and where the next one starts.
template <typename ReadRecord>
auto Leaf(const Bytes& tree, ReadRecord read) {
  // Checks the tree's magic value and a single level. Records start 8 bytes into the first page,
  // whose position is 38 plus the product of the header fields at 26 and 4. The entry count sits
  // at page + 2. Each call of read sets next to where the following record begins.
  EXPECT_EQ(U16(tree, 0), 0x293B);
  EXPECT_EQ(U16(tree, 32), 1) << "one level";
  const size_t page = 38 + U16(tree, 26) * size_t(U16(tree, 4));
  const uint16_t entries = U16(tree, page + 2);
  std::vector<std::invoke_result_t<ReadRecord, const Bytes&, size_t, size_t&>> out;
  size_t at = page + 8;
  for (uint16_t i = 0; i < entries; ++i) {
    size_t next = at;
    out.push_back(read(tree, at, next));
    at = next;
  }
  return out;
}

struct HelpFile {
  Bytes bytes;
  std::map<std::string, Bytes> files;  // internal files' data

  // Checks the file's magic value and that the size stored at 12 equals the real size. It then
  // reads the directory tree at the offset stored at 4. Each directory record is a NUL-terminated
  // name followed by a 4-byte file offset, and each file's data is copied into files.
  explicit HelpFile(Bytes data) : bytes(std::move(data)) {
    EXPECT_EQ(U32(bytes, 0), 0x00035F3Fu);
    EXPECT_EQ(U32(bytes, 12), bytes.size());
    const Bytes directory = FileAt(U32(bytes, 4));
    for (const auto& [key, value] : Leaf(directory, [](const Bytes& b, size_t at, size_t& next) {
           const std::string name = Strz(b, at);
           next = at + name.size() + 1 + 4;
           return std::make_pair(name, U32(b, at + name.size() + 1));
         })) {
      files[key] = FileAt(value);
    }
  }

  // Each internal file has a 9-byte header whose first field is always its used size plus 9. The
  // data returned is the used bytes after that header.
  Bytes FileAt(uint32_t offset) const {
    const uint32_t reserved = U32(bytes, offset), used = U32(bytes, offset + 4);
    EXPECT_EQ(reserved, used + 9);
    return Bytes(bytes.begin() + offset + 9, bytes.begin() + offset + 9 + used);
  }

};

struct Topic {
  uint32_t offset;
  std::string title;
  std::vector<std::string> texts;  // heading first, then the paragraphs
};

// Walks the |TOPIC chain from TOPICPOS 12, reading across block headers.
std::vector<Topic> ReadTopics(const Bytes& topic) {
  // Maps a TOPICPOS to a byte index. The block number is (pos - 12) >> 14, blocks are 4096 bytes,
  // and the 12 skips a block header. For example, pos 12 maps to 12, and pos 12 + 0x4000 + 5 maps
  // to 4096 + 12 + 5 = 4113.
  auto index = [](uint32_t pos) { return ((pos - 12) >> 14) * 4096 + 12 + ((pos - 12) & 0x3FFF); };
  auto readBytes = [&topic](size_t at, size_t n) {
    Bytes out;
    while (out.size() < n) {
      // A record can run across a block boundary, so the 12-byte header of the next block is
      // stepped over.
      if (at % 4096 == 0) at += 12;  // a block header
      out.push_back(topic[at++]);
    }
    return out;
  };
  std::vector<Topic> topics;
  uint32_t chars = 0, block = 0;
  // The chain ends when a record's link at 12 is 0xFFFFFFFF.
  for (uint32_t pos = 12; pos != 0xFFFFFFFF;) {
    const Bytes link = readBytes(index(pos), 21);
    // The link header holds the record size at 0, the second data length at 4, the next position
    // at 12, the first data length at 16 and the record type at 20. The second data is whatever
    // follows the first data.
    const uint32_t blockSize = U32(link, 0), dataLen2 = U32(link, 4), dataLen1 = U32(link, 16);
    const Bytes record = readBytes(index(pos), blockSize);
    const Bytes data2(record.begin() + dataLen1, record.end());
    EXPECT_EQ(data2.size(), dataLen2);
    // Text offsets count characters within a block, so the count restarts at 0 whenever the chain
    // enters a new block.
    if ((pos - 12) >> 14 != block) {
      block = (pos - 12) >> 14;
      chars = 0;
    }
    // A type 2 record with data starts a topic, and its second data is the title. Its offset is
    // block * 0x8000 plus the characters before it in that block. A type 0x20 record adds one text
    // to the last topic read, taken after the second data's first byte.
    if (link[20] == 2 && !data2.empty()) {
      topics.push_back({block * 0x8000 + chars, std::string(data2.begin(), data2.end()), {}});
    } else if (link[20] == 0x20) {
      topics.back().texts.push_back(Strz(data2, 1));
      chars += dataLen2;
    }
    pos = U32(link, 12);
  }
  return topics;
}

TEST(HelpFile, TheWrittenFileHoldsEveryTopicContextAndKeyword) {
  std::ifstream in(PICTAVO_SOURCE_DIR "/help/pictavo.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  HelpSource source;
  std::string error;
  ASSERT_TRUE(ReadHelpSource(text.str(), "pictavo.txt", source, error)) << error;
  Bytes bytes;
  ASSERT_TRUE(WriteHelpFile(source, bytes, error)) << error;
  HelpFile help(bytes);

  for (const char* name : {"|CONTEXT", "|CTXOMAP", "|FONT", "|KWBTREE", "|KWDATA", "|KWMAP", "|SYSTEM", "|TOPIC",
                           "|TTLBTREE"}) {
    EXPECT_EQ(help.files.count(name), 1u) << name;
  }
  // More than 4096 bytes means at least one record crosses a block header.
  ASSERT_GT(help.files["|TOPIC"].size(), 4096u) << "the text spans blocks, so the block rules are exercised";

  const std::vector<Topic> topics = ReadTopics(help.files["|TOPIC"]);
  ASSERT_EQ(topics.size(), source.topics.size());
  for (size_t t = 0; t < topics.size(); ++t) {
    EXPECT_EQ(topics[t].title, source.topics[t].title);
    std::vector<std::string> expected = {source.topics[t].title};
    expected.insert(expected.end(), source.topics[t].paragraphs.begin(), source.topics[t].paragraphs.end());
    EXPECT_EQ(topics[t].texts, expected);
  }
  // Finds the last topic starting at or before the offset, which relies on topics coming in
  // ascending offset order. An offset before all of them gives "?".
  auto topicAt = [&topics](uint32_t offset) {
    const Topic* found = nullptr;
    for (const Topic& t : topics) {
      if (t.offset <= offset) found = &t;
    }
    return found ? found->title : std::string("?");
  };

  // |SYSTEM: title and the contents topic.
  const Bytes& system = help.files["|SYSTEM"];
  EXPECT_EQ(U16(system, 0), 0x036C);
  std::map<uint16_t, Bytes> records;
  // After a 12-byte header, each record is a 16-bit type and a 16-bit size, followed by that many
  // bytes. A later record of the same type replaces an earlier one in the map.
  for (size_t at = 12; at + 4 <= system.size(); at += 4 + U16(system, at + 2)) {
    records[U16(system, at)] = Bytes(system.begin() + at + 4, system.begin() + at + 4 + U16(system, at + 2));
  }
  EXPECT_EQ(Strz(records[1], 0), source.title);
  EXPECT_EQ(topicAt(U32(records[3], 0)), source.topics[0].title);

  // |CONTEXT: each context name's hash leads to its topic; sorted as signed.
  auto contexts = Leaf(help.files["|CONTEXT"], [](const Bytes& b, size_t at, size_t& next) {
    next = at + 8;
    return std::make_pair(static_cast<int32_t>(U32(b, at)), U32(b, at + 4));
  });
  EXPECT_TRUE(std::is_sorted(contexts.begin(), contexts.end()));
  for (const HelpTopic& t : source.topics) {
    bool found = false;
    for (const auto& c : contexts) {
      if (c.first == static_cast<int32_t>(ContextHash(t.context))) {
        found = true;
        EXPECT_EQ(topicAt(c.second), t.title) << t.context;
      }
    }
    EXPECT_TRUE(found) << t.context;
  }
  // Fixed values pin the hash function, so the written file keeps matching names hashed elsewhere.
  EXPECT_EQ(ContextHash("CONTENTS"), 0x25F4558Au);
  EXPECT_EQ(ContextHash("options"), 0xC01D666Au);

  // Keywords: each names the topics that list it, "Options" among them.
  const Bytes& kwdata = help.files["|KWDATA"];
  std::map<std::string, std::vector<std::string>> keywords;
  // Each record is a NUL-terminated word, a 16-bit count and a 32-bit offset into |KWDATA. At that
  // offset lie count 4-byte topic offsets, each turned into a title by topicAt.
  for (const auto& k : Leaf(help.files["|KWBTREE"], [](const Bytes& b, size_t at, size_t& next) {
         const std::string word = Strz(b, at);
         next = at + word.size() + 1 + 6;
         return std::make_tuple(word, U16(b, at + word.size() + 1), U32(b, at + word.size() + 3));
       })) {
    for (uint16_t i = 0; i < std::get<1>(k); ++i) {
      keywords[std::get<0>(k)].push_back(topicAt(U32(kwdata, std::get<2>(k) + 4 * i)));
    }
  }
  for (const HelpTopic& t : source.topics) {
    for (const std::string& k : t.keywords) {
      const auto& titles = keywords[k];
      EXPECT_NE(std::find(titles.begin(), titles.end(), t.title), titles.end()) << k;
    }
  }
  // The keyword "Options" leads only to the topic titled "Options".
  EXPECT_EQ(keywords["Options"], std::vector<std::string>{"Options"});
}

// Three sources fail to read: a context name with a hyphen, with the error naming file and line as
// "x:2"; a keyword containing "?"; and a source with no @title. "Ab" and "aB" read fine but share
// one hash, so writing fails.
TEST(HelpSource, RefusesWhatTheFormatCannotHold) {
  HelpSource source;
  std::string error;
  EXPECT_FALSE(ReadHelpSource("@title T\n@topic bad-name Title\n", "x", source, error));
  EXPECT_NE(error.find("x:2"), std::string::npos);
  source = {};
  EXPECT_FALSE(ReadHelpSource("@title T\n@topic A Title\n@keywords what?\n", "x", source, error));
  source = {};
  EXPECT_FALSE(ReadHelpSource("@topic A Title\ntext\n", "x", source, error));  // no title
  source = {};
  ASSERT_TRUE(ReadHelpSource("@title T\n@topic Ab Title\nx\n@topic aB Other\ny\n", "x", source, error));
  Bytes bytes;
  EXPECT_FALSE(WriteHelpFile(source, bytes, error));  // one hash for both names
}

}  // namespace
