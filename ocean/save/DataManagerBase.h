#pragma once

#include <memory>

#include "ocean/save/SaveBehaviour.h"
#include "ocean/save/ShipRecords.h"

namespace ocean {

/// Stores one indented JSON text per owner, under the owner's id, written with type names
/// so its records read back as their own classes. The loader and saver have names of their
/// own so that they do not hide SaveBehaviour's kind-keyed SaveData and LoadData.
class DataManagerBase : public SaveBehaviour {
public:
    /// Under GetID(); a record of a class outside the closed list is not written (logged).
    void SaveGameData(const TypedRecord& gameData);
    /// The record under GetID() rebuilt from its type names, or nothing for a missing or
    /// empty text, an unknown type name or a record that is not a T. A text that does not
    /// parse is set aside under the id plus ".bad".
    template <class T = TypedRecord>
    std::unique_ptr<T> LoadGameData() {
        std::unique_ptr<TypedRecord> loaded = LoadRecord();
        T* typed = dynamic_cast<T*>(loaded.get());
        if (loaded && !typed) WarnClassMismatch();
        if (!typed) return nullptr;
        loaded.release();
        return std::unique_ptr<T>(typed);
    }

    virtual void RequestSaveData() {}
    virtual void RequestLoadData() {}

private:
    std::unique_ptr<TypedRecord> LoadRecord();
    void WarnClassMismatch();
};

/// The data manager of an area; adds nothing.
class AreaDataManager : public DataManagerBase {};

}  // namespace ocean
