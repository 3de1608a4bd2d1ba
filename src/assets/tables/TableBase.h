#pragma once

// Base of the configuration table rows: the row's id, 0 unless the row class has an id column.
class TableBase {
public:
    virtual ~TableBase() = default;

    virtual int GetID() const { return 0; }
};
