#pragma once

#include "game/profile/queue/save_game_handler.h"

/// The game's one way to its save files; `ISaveGameHandler` explains the operations. A failure of
/// the handler is logged, and gives no result.
namespace skerwind::SaveGameUtilities {

ISaveGameHandler& Handler();

inline bool Saving() { return Handler().Saving(); }
inline bool Loading() { return Handler().Loading(); }
inline bool Idle() { return Handler().Idle(); }

std::shared_ptr<SaveCallback> Save(std::string file, SharedBytes data,
                                   SaveCallback::Handler onComplete = {});
std::vector<std::shared_ptr<SaveCallback>> Save(std::vector<SaveRequest> requests);

/// Always gives a result: one that has failed already when the load could not be asked for.
std::shared_ptr<FileCallback> Load(std::string file, FileCallback::Handler onComplete,
                                   Action<const SharedBytes&> offThread = {});
std::vector<std::shared_ptr<FileCallback>> Load(std::vector<LoadRequest> requests);

std::shared_ptr<SaveCallback> DeleteFile(const std::string& file);
std::shared_ptr<HeadersCallback> GetHeaders(int slots, HeadersCallback::Handler onComplete,
                                            HeaderConverter convert);

}  // namespace skerwind::SaveGameUtilities
