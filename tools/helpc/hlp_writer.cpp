// The file is a small file system: a 16-byte header, the internal files
// (|CONTEXT, |CTXOMAP, |FONT, |KWBTREE, |KWDATA, |KWMAP, |SYSTEM, |TOPIC,
// |TTLBTREE) in name order, and a directory B+ tree naming them. |TOPIC is a
// chain of records in 4096-byte blocks: a header record per topic, one text
// record per paragraph (the title first, as heading) and an end marker.
#include "tools/helpc/hlp_writer.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

using Bytes = std::vector<uint8_t>;

// Written wherever a link or position has no target.
constexpr uint32_t kNone = 0xFFFFFFFF;
// Each |TOPIC block is 4096 bytes behind a 12-byte block header; each record starts with a 21-byte
// link header of five 32-bit fields and a type byte.
constexpr size_t kBlock = 4096;
constexpr size_t kBlockHeader = 12;
constexpr size_t kLinkHeader = 21;

// All multi-byte values are written little-endian, low byte first.
void Put8(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
void Put16(Bytes& b, uint32_t v) {
  Put8(b, v & 0xFF);
  Put8(b, (v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutStrz(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
// Overwrites four bytes in place, little-endian; those bytes must already have been written.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Compressed integers of the text records (always their short forms here).
void PutCompressedSigned32(Bytes& b, int32_t v) { Put16(b, static_cast<uint32_t>(2 * (v + 16384))); }
// Values under 128 take one byte holding twice the value, so its low bit is 0; larger values take
// two bytes with the low bit set, so 200 becomes 401.
void PutCompressedUnsigned16(Bytes& b, uint32_t v) {
  if (v < 128) {
    Put8(b, 2 * v);
  } else {
    Put16(b, 2 * v + 1);
  }
}
// Biased so that only even numbers come out: 12 becomes the single byte 2*(12+64) = 152; values
// outside -64 to 63 take two bytes, adding 16384 and setting the low bit.
void PutCompressedSigned16(Bytes& b, int32_t v) {
  if (v >= -64 && v < 64) {
    Put8(b, static_cast<uint32_t>(2 * (v + 64)));
  } else {
    Put16(b, static_cast<uint32_t>(2 * (v + 16384) + 1));
  }
}

// A B+ tree that fits one leaf page.
bool PutTree(Bytes& out, uint16_t flags, uint16_t pageSize, const char* structure, const std::vector<Bytes>& records,
             std::string& error) {
  // Only one leaf is written, so all records plus the 8-byte page header must fit in one page;
  // otherwise the write fails with a message.
  size_t used = 0;
  for (const Bytes& r : records) used += r.size();
  if (8 + used > pageSize) {
    error = std::string("the ") + structure + " tree needs more than one page";
    return false;
  }
  Put16(out, 0x293B);
  Put16(out, flags);
  Put16(out, pageSize);
  char name[16] = {};
  std::copy(structure, structure + std::char_traits<char>::length(structure), name);
  out.insert(out.end(), name, name + 16);
  Put16(out, 0);
  Put16(out, 0);       // page splits
  Put16(out, 0);       // root page
  Put16(out, 0xFFFF);
  Put16(out, 1);       // pages
  Put16(out, 1);       // levels
  Put32(out, static_cast<uint32_t>(records.size()));
  // The leaf starts here; its header holds the free bytes left in the page and the record count.
  const size_t page = out.size();
  Put16(out, static_cast<uint32_t>(pageSize - 8 - used));
  Put16(out, static_cast<uint32_t>(records.size()));
  Put16(out, 0xFFFF);
  Put16(out, 0xFFFF);
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  // Pads the leaf with zeros to exactly pageSize bytes.
  out.resize(page + pageSize, 0);
  return true;
}

// Character values for ContextHash: '1' to '9' give 1 to 9, '0' gives 10, '.' 12 and '_' 13, and
// letters give 17 upward without regard to case, so 'A' and 'a' are both 17.
int HashValue(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0') return 10;
  if (c == '.') return 12;
  if (c == '_') return 13;
  return std::toupper(static_cast<unsigned char>(c)) - 'A' + 17;
}

// Upper-cases a keyword so that keywords differing only in case share one map key.
std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A |TOPIC record before layout: type 2 is a topic header or the end marker, and 0x20 is a text
// record. BuildTopicFile fills in position and offset.
struct Record {
  uint8_t type;
  Bytes data1;  // LinkData1
  Bytes data2;  // LinkData2
  int topic;    // for a header: its topic (-1 for the end marker)
  // position is the block number times 0x4000 plus the byte within the block; offset is the block
  // number times 0x8000 plus the characters of text before the record in its block.
  uint32_t position = 0;
  uint32_t offset = 0;
};

// A paragraph record: data2 is a zero byte, the text and two zeros. data1 is the tail's size,
// data2's size and then the tail, which carries the font number and, with spaceAbove, a spacing of
// 12.
Record TextRecord(const std::string& text, int font, bool spaceAbove) {
  Bytes tail = {0x00, 0x80};
  Put16(tail, 0);  // id
  Put16(tail, spaceAbove ? 0x0002 : 0);
  if (spaceAbove) PutCompressedSigned16(tail, 12);
  Put8(tail, 0x80);
  Put16(tail, static_cast<uint32_t>(font));
  Put8(tail, 0x82);
  Put8(tail, 0xFF);
  Record r{0x20, {}, {}, -1};
  r.data2.push_back(0);
  r.data2.insert(r.data2.end(), text.begin(), text.end());
  r.data2.push_back(0);
  r.data2.push_back(0);
  // The size fields go in front of the tail, so they can only be written once the tail is
  // complete.
  PutCompressedSigned32(r.data1, static_cast<int32_t>(tail.size()));
  PutCompressedUnsigned16(r.data1, static_cast<uint32_t>(r.data2.size()));
  r.data1.insert(r.data1.end(), tail.begin(), tail.end());
  return r;
}

// Lays the records out in blocks, fills in their links, and returns |TOPIC.
Bytes BuildTopicFile(std::vector<Record>& records) {
  // Positions and character offsets.
  size_t block = 0, pos = kBlockHeader;
  uint32_t chars = 0;
  for (Record& r : records) {
    // A record whose link header and data1 do not fit in the rest of the block moves to the next
    // block; data2 alone may run on into later blocks.
    if (kBlock - pos < kLinkHeader + r.data1.size()) {
      ++block;
      pos = kBlockHeader;
      chars = 0;
    }
    // For example, the first record of the second block, at byte 12, gets position 0x4000 + 12 =
    // 16396.
    r.position = static_cast<uint32_t>(block * 0x4000 + pos);
    r.offset = static_cast<uint32_t>(block * 0x8000 + chars);
    // Headers add no characters; text records add their data2 size.
    if (r.type != 2) chars += static_cast<uint32_t>(r.data2.size());
    pos += kLinkHeader + r.data1.size() + r.data2.size();
    // A record that runs past the block end continues after the next block's 12-byte header, and
    // each crossing starts the character count again from 0.
    while (pos > kBlock) {
      ++block;
      chars = 0;
      pos -= kBlock - kBlockHeader;
    }
  }
  // Topic headers: size of their records, first paragraph, next header.
  for (size_t i = 0; i < records.size(); ++i) {
    // Skips text records and the end marker, whose topic is -1.
    if (records[i].type != 2 || records[i].topic < 0) continue;
    uint32_t size = 0;
    size_t j = i;
    // Sums the sizes of this header and of the text records up to the next type-2 record.
    do {
      size += static_cast<uint32_t>(kLinkHeader + records[j].data1.size() + records[j].data2.size());
      ++j;
    } while (j < records.size() && records[j].type != 2);
    // At data1 offsets 0, 20 and 24 the header gets the topic's total size, the position of the
    // text record right after it (kNone when there is none), and the next header's position.
    Set32(records[i].data1, 0, size);
    Set32(records[i].data1, 20, i + 1 < records.size() && records[i + 1].type != 2 ? records[i + 1].position : kNone);
    Set32(records[i].data1, 24, j < records.size() ? records[j].position : kNone);
  }
  // The records as one stream, cut into blocks behind their headers.
  Bytes stream;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    // The 21-byte link header: record size, data2 size, previous and next record positions, the
    // size of the link header plus data1, then the type.
    Put32(stream, static_cast<uint32_t>(kLinkHeader + r.data1.size() + r.data2.size()));
    Put32(stream, static_cast<uint32_t>(r.data2.size()));
    Put32(stream, i > 0 ? records[i - 1].position : kNone);
    Put32(stream, i + 1 < records.size() ? records[i + 1].position : kNone);
    Put32(stream, static_cast<uint32_t>(kLinkHeader + r.data1.size()));
    Put8(stream, r.type);
    stream.insert(stream.end(), r.data1.begin(), r.data1.end());
    stream.insert(stream.end(), r.data2.begin(), r.data2.end());
    // Zero fill where the next record's header and LinkData1 would not fit.
    if (i + 1 < records.size()) {
      // Turns the next record's position back into a stream offset: the block number times 4084
      // data bytes, plus the byte within the block minus the 12-byte header. Position 16396 gives
      // (16396 - 12) >> 14 = 1, so the offset is 4084.
      const size_t next = ((records[i + 1].position - kBlockHeader) >> 14) * (kBlock - kBlockHeader) +
                          ((records[i + 1].position - kBlockHeader) & 0x3FFF);
      // The layout above used the same sizes, so this only grows the stream, padding the gap with
      // zeros.
      stream.resize(next, 0);
    }
  }
  Bytes topic;
  const size_t dataPerBlock = kBlock - kBlockHeader;
  // Each block gets a 12-byte header: the last record position before the block (kNone for the
  // first block), the first record starting in it (kNone if none does), and the last topic header
  // before it (0 for the first block).
  for (size_t b = 0; b * dataPerBlock < stream.size(); ++b) {
    uint32_t last = kNone, first = kNone, lastHeader = b == 0 ? 0 : kNone;
    for (const Record& r : records) {
      const size_t rb = (r.position - kBlockHeader) >> 14;
      if (rb < b) {
        last = r.position;
        if (r.type == 2) lastHeader = r.position;
      }
      if (rb == b && first == kNone) first = r.position;
    }
    Put32(topic, b == 0 ? kNone : last);
    Put32(topic, first);
    Put32(topic, lastHeader);
    const size_t begin = b * dataPerBlock;
    const size_t end = std::min(stream.size(), begin + dataPerBlock);
    topic.insert(topic.end(), stream.begin() + begin, stream.begin() + end);
  }
  return topic;
}

}  // namespace

uint32_t ContextHash(const std::string& name) {
  uint32_t hash = 0;
  // Reads the name as digits in base 43, wrapping modulo 2^32: 'AB' gives 17*43 + 18 = 749.
  for (char c : name) hash = hash * 43u + static_cast<uint32_t>(HashValue(c));
  return hash;
}

// |TOPIC is built first, because every other file refers to topics by the character offsets its
// layout assigns.
bool WriteHelpFile(const HelpSource& source, std::vector<uint8_t>& file, std::string& error) {
  // |TOPIC
  std::vector<Record> records;
  for (size_t t = 0; t < source.topics.size(); ++t) {
    const HelpTopic& topic = source.topics[t];
    // A topic header: data2 is the title, and data1 holds seven 32-bit fields. The fourth field is
    // the topic's number; BuildTopicFile fills in the first, sixth and seventh.
    Record header{2, {}, Bytes(topic.title.begin(), topic.title.end()), static_cast<int>(t)};
    Put32(header.data1, 0);
    Put32(header.data1, kNone);
    Put32(header.data1, kNone);
    Put32(header.data1, static_cast<uint32_t>(t));
    Put32(header.data1, kNone);
    Put32(header.data1, kNone);
    Put32(header.data1, kNone);
    records.push_back(header);
    // The title comes first as a text record in font 1, the heading font, followed by each
    // paragraph in font 0 with space above.
    records.push_back(TextRecord(topic.title, 1, false));
    for (const std::string& p : topic.paragraphs) records.push_back(TextRecord(p, 0, true));
  }
  // A closing header with topic -1, numbered after the last topic, gives the last topic's
  // next-header link a target.
  Record end{2, {}, {}, -1};
  for (uint32_t v : {0u, kNone, kNone, static_cast<uint32_t>(source.topics.size()), kNone, kNone, kNone}) Put32(end.data1, v);
  records.push_back(end);
  const Bytes topicFile = BuildTopicFile(records);
  std::vector<uint32_t> topicOffset;
  // topicOffset[t] is the offset of topic t's header, the address that every index below uses.
  for (const Record& r : records) {
    if (r.type == 2 && r.topic >= 0) topicOffset.push_back(r.offset);
  }

  // std::map keeps the internal files sorted by name, which is the order the directory tree lists
  // them in.
  std::map<std::string, Bytes> files;
  files["|TOPIC"] = topicFile;

  Bytes& system = files["|SYSTEM"];
  Put16(system, 0x036C);
  Put16(system, 21);
  Put16(system, 1);
  Put32(system, 0x5E0B6A00);  // a fixed build time keeps the output reproducible
  Put16(system, 0);
  // Each |SYSTEM record is a 16-bit type, a 16-bit length and the data.
  auto record = [&system](uint32_t type, const Bytes& data) {
    Put16(system, type);
    Put16(system, static_cast<uint32_t>(data.size()));
    system.insert(system.end(), data.begin(), data.end());
  };
  Bytes title, copyright, contents;
  PutStrz(title, source.title);
  PutStrz(copyright, source.copyright);
  // The contents topic is the first topic; this needs at least one topic, which ReadHelpSource
  // requires.
  Put32(contents, topicOffset[0]);
  record(1, title);
  record(2, copyright);
  record(3, contents);

  // One face name in a 20-byte field and two descriptors: font 0 for text at 20 half-points (10
  // points) and font 1, bold, for headings at 28 half-points (14 points).
  Bytes& font = files["|FONT"];
  Put16(font, 1);
  Put16(font, 2);
  Put16(font, 8);
  Put16(font, 8 + 20);
  const char face[20] = "Arial";
  font.insert(font.end(), face, face + 20);
  for (const auto& d : {std::pair<uint8_t, uint8_t>{0, 20}, std::pair<uint8_t, uint8_t>{1, 28}}) {
    Put8(font, d.first);   // attributes: bold for the headings
    Put8(font, d.second);  // half-points
    Put8(font, 3);         // swiss
    Put16(font, 0);
    for (int i = 0; i < 6; ++i) Put8(font, 0);
  }

  // |CONTEXT, sorted by the hash read as a signed number.
  std::vector<std::pair<int32_t, uint32_t>> contexts;
  for (size_t t = 0; t < source.topics.size(); ++t) {
    const int32_t hash = static_cast<int32_t>(ContextHash(source.topics[t].context));
    // A repeated hash would give two records one key, so the write fails instead; the scan is
    // quadratic in the number of topics.
    for (const auto& c : contexts) {
      if (c.first == hash) {
        error = "context name " + source.topics[t].context + " has the hash of another";
        return false;
      }
    }
    contexts.push_back({hash, topicOffset[t]});
  }
  // Pairs sort by signed hash first; hashes are unique here, so the offsets never decide the
  // order.
  std::sort(contexts.begin(), contexts.end());
  std::vector<Bytes> contextRecords;
  for (const auto& c : contexts) {
    Bytes r;
    Put32(r, static_cast<uint32_t>(c.first));
    Put32(r, c.second);
    contextRecords.push_back(r);
  }
  // Each record is 8 bytes, so the 2048-byte page holds at most (2048 - 8) / 8 = 255 topics.
  if (!PutTree(files["|CONTEXT"], 0x0002, 0x0800, "L4", contextRecords, error)) return false;

  // Records come in topic order, which is also rising offset order, because layout only moves
  // forward.
  std::vector<Bytes> titleRecords;
  for (size_t t = 0; t < source.topics.size(); ++t) {
    Bytes r;
    Put32(r, topicOffset[t]);
    PutStrz(r, source.topics[t].title);
    titleRecords.push_back(r);
  }
  if (!PutTree(files["|TTLBTREE"], 0x0002, 0x0800, "Lz", titleRecords, error)) return false;

  // Keywords, merged without regard to case and ordered the same way.
  std::map<std::string, std::pair<std::string, std::vector<uint32_t>>> keywords;
  for (size_t t = 0; t < source.topics.size(); ++t) {
    for (const std::string& k : source.topics[t].keywords) {
      // The first spelling seen is kept, and a topic's offset is added only once even when the
      // keyword repeats.
      auto& entry = keywords[Folded(k)];
      if (entry.first.empty()) entry.first = k;
      if (std::find(entry.second.begin(), entry.second.end(), topicOffset[t]) == entry.second.end()) {
        entry.second.push_back(topicOffset[t]);
      }
    }
  }
  Bytes& data = files["|KWDATA"];
  std::vector<Bytes> keywordRecords;
  // Map order is upper-cased order, so the tree's records come out sorted without regard to case.
  for (auto& k : keywords) {
    std::sort(k.second.second.begin(), k.second.second.end());
    Bytes r;
    PutStrz(r, k.second.first);
    Put16(r, static_cast<uint32_t>(k.second.second.size()));
    // The record points into |KWDATA by byte offset; that keyword's topic offsets are appended
    // there in rising order.
    Put32(r, static_cast<uint32_t>(data.size()));
    for (uint32_t offset : k.second.second) Put32(data, offset);
    keywordRecords.push_back(r);
  }
  if (!PutTree(files["|KWBTREE"], 0x0002, 0x0800, "i24", keywordRecords, error)) return false;
  Bytes& map = files["|KWMAP"];
  Put16(map, 1);
  Put32(map, 0);
  Put16(map, 0);
  Put16(files["|CTXOMAP"], 0);

  // The file system: header, internal files in name order, directory last.
  file.assign(16, 0);
  std::vector<Bytes> directory;
  for (const auto& f : files) {
    Bytes r;
    PutStrz(r, f.first);
    // Each directory record is a file name and the byte offset, within the whole file, of that
    // file's 9-byte header.
    Put32(r, static_cast<uint32_t>(file.size()));
    directory.push_back(r);
    // The 9-byte header: reserved size (the used size plus 9), used size and a flag byte of 4.
    Put32(file, static_cast<uint32_t>(f.second.size() + 9));
    Put32(file, static_cast<uint32_t>(f.second.size()));
    Put8(file, 4);
    file.insert(file.end(), f.second.begin(), f.second.end());
  }
  Bytes tree;
  // The directory tree uses one 1024-byte page and is stored as one more internal file, after all
  // the others.
  if (!PutTree(tree, 0x0402, 0x0400, "z4", directory, error)) return false;
  const uint32_t directoryStart = static_cast<uint32_t>(file.size());
  Put32(file, static_cast<uint32_t>(tree.size() + 9));
  Put32(file, static_cast<uint32_t>(tree.size()));
  Put8(file, 4);
  file.insert(file.end(), tree.begin(), tree.end());
  // The header: a fixed value, the directory's start, kNone and the size of the whole file.
  Set32(file, 0, 0x00035F3F);
  Set32(file, 4, directoryStart);
  Set32(file, 8, kNone);
  Set32(file, 12, static_cast<uint32_t>(file.size()));
  return true;
}
