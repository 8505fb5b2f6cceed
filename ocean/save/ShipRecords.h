#pragma once

#include <memory>
#include <vector>

#include "engine/storage/Json.h"

namespace ocean {

/// Base of the records a DataManagerBase stores with type names, so a list of records of
/// different classes reads back as the right classes.
class TypedRecord {
public:
    TypedRecord() = default;
    TypedRecord(const TypedRecord&) = default;
    TypedRecord& operator=(const TypedRecord&) = default;
    virtual ~TypedRecord() = default;
};

/// Base of the ship's component records; no fields of its own.
class ComponentSaveDataBase : public TypedRecord {};

/// The ship tank's record.
class TankSaveData : public ComponentSaveDataBase {
public:
    float currentOilAmount = 0.0f;
};

/// The ship's record: one component record per handler, in the handlers' order. The
/// records are shared with the handlers, so a handler's change is in the next save.
class ShipData : public TypedRecord {
public:
    std::vector<std::shared_ptr<ComponentSaveDataBase>> ComponentSaveDataBases;
};

/// The closed list of record classes that ship records may name: "ShipData",
/// "ComponentSaveDataBase" and "TankSaveData". A stored name outside it picks no class.
const engine::RecordTypes<TypedRecord>& ShipRecordTypes();
/// Whether a stored object carries a type name from that list.
bool HasKnownTypeName(const engine::Json& record);

void to_json(engine::Json& out, const ComponentSaveDataBase& record);
void from_json(const engine::Json& in, ComponentSaveDataBase& record);
void to_json(engine::Json& out, const TankSaveData& record);
void from_json(const engine::Json& in, TankSaveData& record);
/// A list element whose type name is unknown, or names a class that is not a component
/// record, reads as an empty element (logged as a warning): its handler gets nothing.
void to_json(engine::Json& out, const ShipData& record);
void from_json(const engine::Json& in, ShipData& record);

}  // namespace ocean
