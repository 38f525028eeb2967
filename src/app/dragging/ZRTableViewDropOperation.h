#pragma once

// Where a drop on a table goes: onto a row (row -1: the whole table), or above it
// (between rows; the row count: after the last one).
enum class ZRTableViewDropOperation { On, Above };
