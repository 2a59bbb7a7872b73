/* One node of a camera port's parameter tree: a category or a parameter.
 * The record crosses the boundary to the SDK in both directions (the SDK reads
 * the applet's trees and the applet reads the SDK's), so its 128 bytes are
 * fixed: little-endian, 8-byte pointers, fixed-width fields only. Every
 * padding word is spelled out so that the record has no hidden bytes. */
#ifndef VELM_PARAMETERNODE_H
#define VELM_PARAMETERNODE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The node's `type` field. Codes 2, 4 and 10 do not occur. */
enum ParameterNodeType {
  PARAM_NODE_CATEGORY = 0,
  PARAM_NODE_UINT = 1,
  PARAM_NODE_ENUM = 3,
  PARAM_NODE_STRING = 5,
  PARAM_NODE_DOUBLE = 6,
  PARAM_NODE_INT_ARRAY = 7,
  PARAM_NODE_TYPE_8 = 8,
  PARAM_NODE_INT64 = 9,
  PARAM_NODE_INT = 11,
  PARAM_NODE_TYPE_12 = 12,
  PARAM_NODE_TYPE_13 = 13
};

/* Bits of the node's `access` field. Bit 2 is only handed on to the SDK. */
enum ParameterAccessFlags { PARAM_ACCESS_READ = 1, PARAM_ACCESS_WRITE = 2, PARAM_ACCESS_BIT2 = 4 };

struct ParameterNode;

/* Type-specific area, bytes 40..79 of the node. The offsets in the comments are
 * from the start of the node. Words named unusedNN are written as zero. */

/* PARAM_NODE_CATEGORY */
typedef struct ParameterNodeCategoryArea {
  int32_t childCount;              /* 40 */
  int32_t unused44;                /* 44 */
  struct ParameterNode** children; /* 48: childCount pointers, null while empty */
  int32_t nextChildIndex;          /* 56 */
  int32_t unused60;                /* 60 */
  uint64_t unused64;               /* 64 */
  uint64_t unused72;               /* 72 */
} ParameterNodeCategoryArea;

/* PARAM_NODE_UINT */
typedef struct ParameterNodeUIntArea {
  uint32_t min;      /* 40 */
  uint32_t max;      /* 44 */
  uint32_t inc;      /* 48 */
  uint32_t unused52; /* 52 */
  uint64_t unused56; /* 56 */
  uint64_t unused64; /* 64 */
  uint64_t unused72; /* 72 */
} ParameterNodeUIntArea;

/* PARAM_NODE_INT */
typedef struct ParameterNodeIntArea {
  int32_t min;       /* 40 */
  int32_t max;       /* 44 */
  int32_t inc;       /* 48 */
  uint32_t unused52; /* 52 */
  uint64_t unused56; /* 56 */
  uint64_t unused64; /* 64 */
  uint64_t unused72; /* 72 */
} ParameterNodeIntArea;

/* PARAM_NODE_INT64 and PARAM_NODE_TYPE_12 */
typedef struct ParameterNodeInt64Area {
  int64_t min;       /* 40 */
  int64_t max;       /* 48 */
  int64_t inc;       /* 56 */
  uint64_t unused64; /* 64 */
  uint64_t unused72; /* 72 */
} ParameterNodeInt64Area;

/* PARAM_NODE_DOUBLE */
typedef struct ParameterNodeDoubleArea {
  double min;        /* 40 */
  double max;        /* 48 */
  double inc;        /* 56 */
  uint64_t unused64; /* 64 */
  uint64_t unused72; /* 72 */
} ParameterNodeDoubleArea;

/* PARAM_NODE_ENUM: entry i is entryNames[i] (display text), entryValues[i]
 * and entryTexts[i] (symbol name); a name or text may be null. */
typedef struct ParameterNodeEnumArea {
  int32_t entryCount;   /* 40 */
  int32_t unused44;     /* 44 */
  char** entryNames;    /* 48 */
  int32_t* entryValues; /* 56 */
  uint64_t unused64;    /* 64 */
  char** entryTexts;    /* 72 */
} ParameterNodeEnumArea;

/* PARAM_NODE_STRING */
typedef struct ParameterNodeStringArea {
  uint32_t unused40; /* 40 */
  uint32_t unused44; /* 44 */
  char* filter;      /* 48: file filter such as "*.lut", or null */
  uint64_t unused56; /* 56 */
  uint64_t unused64; /* 64 */
  uint64_t unused72; /* 72 */
} ParameterNodeStringArea;

/* PARAM_NODE_INT_ARRAY and PARAM_NODE_TYPE_13 */
typedef struct ParameterNodeIntArrayArea {
  int32_t min;          /* 40 */
  int32_t max;          /* 44 */
  int32_t elementCount; /* 48 */
  uint32_t unused52;    /* 52 */
  int32_t minAgain;     /* 56: the minimum once more, as the SDK expects */
  uint32_t unused60;    /* 60 */
  uint64_t unused64;    /* 64 */
  uint64_t unused72;    /* 72 */
} ParameterNodeIntArrayArea;

/* PARAM_NODE_TYPE_8 */
typedef struct ParameterNodeType8Area {
  double min;           /* 40 */
  double max;           /* 48 */
  int32_t elementCount; /* 56 */
  uint32_t unused60;    /* 60 */
  double minAgain;      /* 64: the minimum once more, as the SDK expects */
  uint64_t unused72;    /* 72 */
} ParameterNodeType8Area;

typedef struct ParameterNode {
  int32_t type;          /* 0: ParameterNodeType */
  int32_t indexInParent; /* 4: position in the parent's children, for nodes with a parent */
  char* displayName;     /* 8 */
  char* name;            /* 16: parameter name; null for the applet's own categories */
  int32_t access;        /* 24: ParameterAccessFlags (parameters) */
  int32_t level;         /* 28: handed on to the SDK (parameters) */
  int32_t exported;      /* 32: non-zero: published in the XML (parameters) */
  int32_t id;            /* 36: parameter id (parameters) */
  union {                /* 40 */
    ParameterNodeCategoryArea category;
    ParameterNodeUIntArea uintRange;
    ParameterNodeIntArea intRange;
    ParameterNodeInt64Area int64Range;
    ParameterNodeDoubleArea doubleRange;
    ParameterNodeEnumArea enumeration;
    ParameterNodeStringArea string;
    ParameterNodeIntArrayArea intArray;
    ParameterNodeType8Area type8;
  };
  struct ParameterNode* next;     /* 80: root-level category added before this one */
  struct ParameterNode* previous; /* 88: root-level category added after this one */
  int32_t depth;                  /* 96: categories: 0 at root level */
  int32_t unused100;              /* 100 */
  char* parentName;               /* 104: categories: the parent's display name, null at root level */
  char* unit;                     /* 112: parameters: unit text (may be empty) or null */
  int32_t port;                   /* 120: camera port 0..3 */
  int32_t unused124;              /* 124 */
} ParameterNode;

/* One row of an applet's static enumeration table; row i becomes entry i of
 * the enumeration node (display name, value, symbol name). */
typedef struct EnumEntry {
  const char* displayName;
  int32_t value;
  const char* symbolName;
} EnumEntry;

#ifdef __cplusplus
#define VELM_NODE_LAYOUT(condition, what) static_assert(condition, what)
#else
#define VELM_NODE_LAYOUT(condition, what) _Static_assert(condition, what)
#endif

VELM_NODE_LAYOUT(sizeof(void*) == 8, "nodes are shared with a 64-bit SDK");
VELM_NODE_LAYOUT(sizeof(double) == 8, "doubles are IEEE binary64");
VELM_NODE_LAYOUT(sizeof(ParameterNode) == 128, "ParameterNode is 128 bytes");

VELM_NODE_LAYOUT(offsetof(ParameterNode, type) == 0, "type");
VELM_NODE_LAYOUT(offsetof(ParameterNode, indexInParent) == 4, "indexInParent");
VELM_NODE_LAYOUT(offsetof(ParameterNode, displayName) == 8, "displayName");
VELM_NODE_LAYOUT(offsetof(ParameterNode, name) == 16, "name");
VELM_NODE_LAYOUT(offsetof(ParameterNode, access) == 24, "access");
VELM_NODE_LAYOUT(offsetof(ParameterNode, level) == 28, "level");
VELM_NODE_LAYOUT(offsetof(ParameterNode, exported) == 32, "exported");
VELM_NODE_LAYOUT(offsetof(ParameterNode, id) == 36, "id");
VELM_NODE_LAYOUT(offsetof(ParameterNode, next) == 80, "next");
VELM_NODE_LAYOUT(offsetof(ParameterNode, previous) == 88, "previous");
VELM_NODE_LAYOUT(offsetof(ParameterNode, depth) == 96, "depth");
VELM_NODE_LAYOUT(offsetof(ParameterNode, unused100) == 100, "padding at 100");
VELM_NODE_LAYOUT(offsetof(ParameterNode, parentName) == 104, "parentName");
VELM_NODE_LAYOUT(offsetof(ParameterNode, unit) == 112, "unit");
VELM_NODE_LAYOUT(offsetof(ParameterNode, port) == 120, "port");
VELM_NODE_LAYOUT(offsetof(ParameterNode, unused124) == 124, "padding at 124");

VELM_NODE_LAYOUT(offsetof(ParameterNode, category.childCount) == 40, "childCount");
VELM_NODE_LAYOUT(offsetof(ParameterNode, category.unused44) == 44, "category padding at 44");
VELM_NODE_LAYOUT(offsetof(ParameterNode, category.children) == 48, "children");
VELM_NODE_LAYOUT(offsetof(ParameterNode, category.nextChildIndex) == 56, "nextChildIndex");
VELM_NODE_LAYOUT(offsetof(ParameterNode, category.unused60) == 60, "category zero at 60");
VELM_NODE_LAYOUT(offsetof(ParameterNode, category.unused64) == 64, "category word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, category.unused72) == 72, "category zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.min) == 40, "uint min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.max) == 44, "uint max");
VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.inc) == 48, "uint inc");
VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.unused52) == 52, "uint zero at 52");
VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.unused56) == 56, "uint zero at 56");
VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.unused64) == 64, "uint word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, uintRange.unused72) == 72, "uint zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.min) == 40, "int min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.max) == 44, "int max");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.inc) == 48, "int inc");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.unused52) == 52, "int zero at 52");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.unused56) == 56, "int zero at 56");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.unused64) == 64, "int word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intRange.unused72) == 72, "int zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, int64Range.min) == 40, "int64 min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, int64Range.max) == 48, "int64 max");
VELM_NODE_LAYOUT(offsetof(ParameterNode, int64Range.inc) == 56, "int64 inc");
VELM_NODE_LAYOUT(offsetof(ParameterNode, int64Range.unused64) == 64, "int64 word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, int64Range.unused72) == 72, "int64 zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, doubleRange.min) == 40, "double min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, doubleRange.max) == 48, "double max");
VELM_NODE_LAYOUT(offsetof(ParameterNode, doubleRange.inc) == 56, "double inc");
VELM_NODE_LAYOUT(offsetof(ParameterNode, doubleRange.unused64) == 64, "double word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, doubleRange.unused72) == 72, "double zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, enumeration.entryCount) == 40, "entryCount");
VELM_NODE_LAYOUT(offsetof(ParameterNode, enumeration.unused44) == 44, "enum padding at 44");
VELM_NODE_LAYOUT(offsetof(ParameterNode, enumeration.entryNames) == 48, "entryNames");
VELM_NODE_LAYOUT(offsetof(ParameterNode, enumeration.entryValues) == 56, "entryValues");
VELM_NODE_LAYOUT(offsetof(ParameterNode, enumeration.unused64) == 64, "enum word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, enumeration.entryTexts) == 72, "entryTexts");

VELM_NODE_LAYOUT(offsetof(ParameterNode, string.unused40) == 40, "string zero at 40");
VELM_NODE_LAYOUT(offsetof(ParameterNode, string.unused44) == 44, "string padding at 44");
VELM_NODE_LAYOUT(offsetof(ParameterNode, string.filter) == 48, "filter");
VELM_NODE_LAYOUT(offsetof(ParameterNode, string.unused56) == 56, "string zero at 56");
VELM_NODE_LAYOUT(offsetof(ParameterNode, string.unused64) == 64, "string word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, string.unused72) == 72, "string zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.min) == 40, "int array min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.max) == 44, "int array max");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.elementCount) == 48, "int array elementCount");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.unused52) == 52, "int array zero at 52");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.minAgain) == 56, "int array second min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.unused60) == 60, "int array zero at 60");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.unused64) == 64, "int array word at 64");
VELM_NODE_LAYOUT(offsetof(ParameterNode, intArray.unused72) == 72, "int array zero at 72");

VELM_NODE_LAYOUT(offsetof(ParameterNode, type8.min) == 40, "type 8 min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, type8.max) == 48, "type 8 max");
VELM_NODE_LAYOUT(offsetof(ParameterNode, type8.elementCount) == 56, "type 8 elementCount");
VELM_NODE_LAYOUT(offsetof(ParameterNode, type8.unused60) == 60, "type 8 zero at 60");
VELM_NODE_LAYOUT(offsetof(ParameterNode, type8.minAgain) == 64, "type 8 second min");
VELM_NODE_LAYOUT(offsetof(ParameterNode, type8.unused72) == 72, "type 8 zero at 72");

#undef VELM_NODE_LAYOUT

#ifdef __cplusplus
}
#endif

#endif
