// The lab's one state: the set-up, the run, the task under way and what the page says, in one
// plain object that changes only through `set`, with the views that draw from it told what changed.

// A store holding `state`. `set(patch, cause)` takes the patch's values and tells every view
// (`view(state, changed, cause)`, `changed` the set of keys whose values differ) in the order they
// subscribed; `cause` names where the change came from (a control's own change, a ball dragged),
// so that a view need not draw back what its control already shows.
export function createStore(state) {
  const views = [];
  return {
    get state() {
      return state;
    },
    set(patch, cause = null) {
      const changed = new Set(Object.keys(patch).filter((key) => state[key] !== patch[key]));
      if (changed.size === 0) return;
      state = {...state, ...patch};
      for (const view of views) view(state, changed, cause);
    },
    subscribe(view) {
      views.push(view);
    },
  };
}

// The page's parts, made once as it opens, which its modules share: the core, the store, the
// scenes, the charts, the stopwatch and the energy bars.
export const page = {};

// The settings with `patch`'s values, as a new object (the store's are never changed in place).
export const withSettings = (patch, cause) =>
  page.store.set({settings: {...page.store.state.settings, ...patch}}, cause);
