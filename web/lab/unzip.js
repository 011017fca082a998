// Unzipping in script, for an engine without DecompressionStream (Safari before 16.4): only
// what the page needs of the library, loaded when such an engine asks for it.
export {gunzipSync} from 'fflate';
